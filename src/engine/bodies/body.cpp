#include "engine/bodies/body.h"

namespace kestrune {

Body::Body(uint32_t id) : mId(id)
{
}

Body::~Body() = default;

void Body::setIsAllowedToSleep(bool allowed)
{
	mIsAllowedToSleep = allowed;
	if (!allowed)
		setIsSleeping(false);
}

void Body::setIsSleeping(bool sleeping)
{
	// Falling asleep always restarts the count; waking restarts it only from sleep.
	if (sleeping || mIsSleeping)
		mSleepTime = 0.0f;
	mIsSleeping = sleeping;
}

void Body::setIsActive(bool active)
{
	mIsActive = active;
}

} // namespace kestrune
