#pragma once

#include <LinearMath/btVector3.h>

namespace kestrune {

// What the contact solver keeps on a contact manifold from one step to the next: the push and the friction it applied
// at the manifold's centre, from which the next step starts. Private to the files that talk to Bullet.
struct ManifoldFriction
{
	// The tangent impulse of the last solve, in world space.
	btVector3 frictionImpulse = btVector3(0.0f, 0.0f, 0.0f);
	// The angular impulse about the manifold normal.
	btScalar twistImpulse = 0.0f;
	// The normal impulse at the centre; the contact points keep their own.
	btScalar centreImpulse = 0.0f;
	// The angular impulse of rolling resistance, in world space.
	btVector3 rollingImpulse = btVector3(0.0f, 0.0f, 0.0f);
	// Where the two bodies stuck together, in each body's frame: while friction holds, the step pulls the two points
	// back together, so that a pile does not creep a little with every step. Dropped when the manifold slides.
	btVector3 anchorA = btVector3(0.0f, 0.0f, 0.0f);
	btVector3 anchorB = btVector3(0.0f, 0.0f, 0.0f);
	bool isAnchored = false;
};

} // namespace kestrune
