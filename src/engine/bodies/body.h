#pragma once

#include <cstdint>

namespace kestrune {

// The state every body has: its id in its world, the sleeping, allowed-to-sleep and active flags and the caller's
// user data. These flags are the engine's own record; nothing reads them back from the simulation underneath.
class Body
{
public:
	virtual ~Body();
	Body(const Body &) = delete;
	Body &operator=(const Body &) = delete;

	uint32_t getId() const
	{
		return mId;
	}

	bool isAllowedToSleep() const
	{
		return mIsAllowedToSleep;
	}
	// Forbidding sleep also wakes the body.
	void setIsAllowedToSleep(bool allowed);

	bool isSleeping() const
	{
		return mIsSleeping;
	}
	// Going to sleep, and waking from sleep, start the body's sleep time again.
	virtual void setIsSleeping(bool sleeping);

	bool isActive() const
	{
		return mIsActive;
	}
	virtual void setIsActive(bool active);

	void *getUserData() const
	{
		return mUserData;
	}
	void setUserData(void *userData)
	{
		mUserData = userData;
	}

	// How long the body has been slow enough to sleep, in seconds.
	float getSleepTime() const
	{
		return mSleepTime;
	}

protected:
	explicit Body(uint32_t id);

	void setSleepTime(float sleepTime)
	{
		mSleepTime = sleepTime;
	}

private:
	uint32_t mId;
	bool mIsAllowedToSleep = true;
	bool mIsActive = true;
	bool mIsSleeping = false;
	float mSleepTime = 0.0f;
	void *mUserData = nullptr;
};

} // namespace kestrune
