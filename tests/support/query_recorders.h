#pragma once

// What the query callbacks of a test saw. The C callbacks can capture nothing, so they write to these.

#include "kestrune.h"

#include <gtest/gtest.h>

#include <vector>

namespace query_recorders {

inline std::vector<RaycastInfo> gHits;
inline std::vector<CollisionBody *> gOverlaps;
inline std::vector<CollisionPairInfo> gPairs;

// Records the hit and ignores it, so that the cast goes on with the full ray.
inline float recordHit(const RaycastInfo *hit)
{
	gHits.push_back(*hit);
	return -1.0f;
}
inline void recordOverlap(CollisionBody *body)
{
	gOverlaps.push_back(body);
}
inline void recordPair(const CollisionPairInfo *pair)
{
	gPairs.push_back(*pair);
}

inline void clearRecords()
{
	gHits.clear();
	gOverlaps.clear();
	gPairs.clear();
}

// Starts with nothing recorded and leaves no callback set for the next test.
class RecordingTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		clearAll();
	}
	void TearDown() override
	{
		clearAll();
	}

private:
	static void clearAll()
	{
		SetRaycastCallback(nullptr);
		SetOverlapCallback(nullptr);
		SetCollisionCallback(nullptr);
		clearRecords();
	}
};

} // namespace query_recorders
