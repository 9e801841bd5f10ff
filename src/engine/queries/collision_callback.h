#pragma once

#include "engine/interface_types.h"

namespace kestrune {

// Receives the pairs of proxy shapes a collision query finds in contact, one call per pair.
class CollisionCallback
{
public:
	// One pair in contact; the manifold list and what it reaches live only during the call.
	struct CollisionCallbackInfo
	{
		ContactManifoldListElement *contactManifoldElements;
		CollisionBody *body1;
		CollisionBody *body2;
		ProxyShape *proxyShape1;
		ProxyShape *proxyShape2;
	};

	virtual ~CollisionCallback() = default;

	virtual void notifyContact(const CollisionCallbackInfo &info) = 0;
};

} // namespace kestrune
