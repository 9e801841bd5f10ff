// The fuzz driver as ctest entries (a fixed block of seeds each) and as a program for longer runs:
//   fuzz_test --seeds=FIRST:COUNT [--actions=N] [--trace]
// runs those seeds and prints each failure with the seed and action index that reproduce it.

#include "fuzz.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr size_t cActionsPerSeed = 1500;
constexpr uint64_t cSeedsPerBlock = 40;
constexpr uint64_t cBlocks = 8;

std::vector<fuzz::Failure> runSeed(uint64_t seed, size_t actions, bool trace)
{
	fuzz::Fuzzer fuzzer(seed);
	return fuzzer.run(actions, trace);
}

std::string describe(const fuzz::Failure &failure)
{
	return "seed " + std::to_string(failure.seed) + ", action " + std::to_string(failure.actionIndex) + ": " + failure.message;
}

class FuzzSeeds : public ::testing::TestWithParam<uint64_t>
{
};

TEST_P(FuzzSeeds, EveryCheckHolds)
{
	for (uint64_t seed = GetParam() * cSeedsPerBlock; seed < (GetParam() + 1) * cSeedsPerBlock; ++seed)
		for (const fuzz::Failure &failure : runSeed(seed, cActionsPerSeed, false))
			ADD_FAILURE() << describe(failure);
}

INSTANTIATE_TEST_SUITE_P(Block, FuzzSeeds, ::testing::Range<uint64_t>(0, cBlocks));

// The command-line run: 0 when every seed held, 1 otherwise.
int runFromCommandLine(const char *seeds, size_t actions, bool trace)
{
	char *end = nullptr;
	const uint64_t first = std::strtoull(seeds, &end, 10);
	const uint64_t count = *end == ':' ? std::strtoull(end + 1, nullptr, 10) : 1;
	int failed = 0;
	for (uint64_t seed = first; seed < first + count; ++seed)
		for (const fuzz::Failure &failure : runSeed(seed, actions, trace))
		{
			std::printf("%s\n", describe(failure).c_str());
			failed = 1;
		}
	std::printf("%llu seeds of %zu actions from %llu: %s\n", static_cast<unsigned long long>(count), actions,
	            static_cast<unsigned long long>(first), failed ? "failures above" : "every check held");
	return failed;
}

} // namespace

int main(int argc, char **argv)
{
	const char *seeds = nullptr;
	size_t actions = cActionsPerSeed;
	bool trace = false;
	for (int i = 1; i < argc; ++i)
	{
		if (std::strncmp(argv[i], "--seeds=", 8) == 0)
			seeds = argv[i] + 8;
		else if (std::strncmp(argv[i], "--actions=", 10) == 0)
			actions = std::strtoull(argv[i] + 10, nullptr, 10);
		else if (std::strcmp(argv[i], "--trace") == 0)
			trace = true;
	}
	if (seeds != nullptr)
		return runFromCommandLine(seeds, actions, trace);
	::testing::InitGoogleTest(&argc, argv);
	return RUN_ALL_TESTS();
}
