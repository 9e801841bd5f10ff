/* kestrune demo: four dozen boxes and spheres dropped onto a static ground.
 *
 * A C caller's tour of the library: create a dynamics world and shapes, make rigid bodies and attach shapes to
 * them, step the world in a frame loop, read transforms and velocities back, and destroy what was created. It
 * prints the heights of a few bodies over time and, at the end, how many bodies have fallen asleep.
 */
#include "kestrune.h"

#include <stdio.h>
#include <stdlib.h>

/* The frame loop's step, in seconds: 60 frames per second. */
#define TIME_STEP (1.0f / 60.0f)

enum
{
	/* The bodies are dropped in layers of a grid, boxes and spheres taking turns. */
	GRID_SIDE = 4,
	LAYERS = 3,
	BODY_COUNT = GRID_SIDE * GRID_SIDE * LAYERS,
	/* The bodies whose heights the table follows: the first two of the bottom layer and of the top one. */
	TRACKED_COUNT = 4
};

/* Half the size of each box and the radius of each sphere, in metres. */
static const float cBodyHalfSize = 0.4f;

/* The spheres' rolling resistance, no unit: it slows a rolling sphere by about 0.9 m/s^2. */
static const float cSphereRollingResistance = 0.05f;

/* Rows of the table are printed at these times, in seconds; the last is long enough for the piles to settle and
 * fall asleep. */
static const float cReportTimes[] = {0.0f, 0.25f, 0.5f, 1.0f, 2.0f, 4.0f, 8.0f, 12.0f};
#define REPORT_COUNT ((int)(sizeof cReportTimes / sizeof cReportTimes[0]))

static void printHeader(const int *tracked)
{
	int i;
	printf("%8s", "time s");
	for (i = 0; i < TRACKED_COUNT; ++i)
		printf("  %6s %2d y", tracked[i] % 2 == 0 ? "box" : "sphere", tracked[i]);
	printf("  %8s  %6s\n", "vy 0", "asleep");
}

static int countSleeping(RigidBody *const *bodies)
{
	int asleep = 0;
	int i;
	for (i = 0; i < BODY_COUNT; ++i)
	{
		/* A RigidBody is a Body: in C the cast macro says so. */
		if (BodyIsSleeping(KESTRUNE_BODY(bodies[i])))
			++asleep;
	}
	return asleep;
}

static void printRow(float time, RigidBody *const *bodies, const int *tracked)
{
	int i;
	Vector3 velocity;
	printf("%8.2f", time);
	for (i = 0; i < TRACKED_COUNT; ++i)
	{
		/* The transform is read through a pointer into the body; it stays current as the world steps. */
		const Transform *transform = CollisionBodyGetTransform(KESTRUNE_COLLISION_BODY(bodies[tracked[i]]));
		printf("  %11.3f", transform->position.y);
	}
	/* A value result: the record comes back by value, in C as in C++. */
	velocity = RigidBodyGetLinearVelocity(bodies[tracked[0]]);
	printf("  %8.3f  %3d/%d\n", velocity.y, countSleeping(bodies), BODY_COUNT);
}

/* Reads the body's material, changes its rolling resistance and sets it back. */
static void setRollingResistance(RigidBody *body, float rollingResistance)
{
	Material material = *RigidBodyGetMaterial(body);
	material.rollingResistance = rollingResistance;
	RigidBodySetMaterial(body, &material);
}

/* A body of one shape, at rest at the position, slightly turned so that the piles do not stand too neatly. */
static RigidBody *dropBody(DynamicsWorld *world, CollisionShape *shape, float x, float y, float z, int index)
{
	RigidBody *body = DynamicsWorldCreateRigidBodyPosRotXYZ(world, x, y, z, 0.1f * (float)index, 0.0f, 0.05f * (float)index);
	/* One kilogram; attaching with a mass recomputes the body's mass, centre of mass and inertia. */
	RigidBodyAddCollisionShapeAtCenter(body, shape, 1.0f);
	return body;
}

int main(void)
{
	const Vector3 groundHalfExtents = {30.0f, 0.5f, 30.0f};
	const Vector3 boxHalfExtents = {cBodyHalfSize, cBodyHalfSize, cBodyHalfSize};
	const int tracked[TRACKED_COUNT] = {0, 1, BODY_COUNT - 2, BODY_COUNT - 1};
	RigidBody *bodies[BODY_COUNT];
	DynamicsWorld *world;
	BoxShape *groundShape;
	BoxShape *boxShape;
	SphereShape *sphereShape;
	RigidBody *ground;
	int failed = 0;
	int report = 0;
	int step;
	int i;

	/* The world and the shapes belong to the caller; a shape may be shared by any number of bodies. */
	world = CreateDynamicsWorldXYZ(0.0f, -9.81f, 0.0f);
	groundShape = CreateBoxShape(&groundHalfExtents);
	boxShape = CreateBoxShape(&boxHalfExtents);
	sphereShape = CreateSphereShape(cBodyHalfSize);
	if (world == NULL || groundShape == NULL || boxShape == NULL || sphereShape == NULL)
	{
		fprintf(stderr, "kestrune_demo: could not create the world or its shapes\n");
		return EXIT_FAILURE;
	}

	/* The ground: a static rigid body whose top face is the plane y = 0. Shapes go in through the cast macro. */
	ground = DynamicsWorldCreateRigidBodyPosRotXYZ(world, 0.0f, -0.5f, 0.0f, 0.0f, 0.0f, 0.0f);
	RigidBodyAddCollisionShapeAtCenter(ground, KESTRUNE_COLLISION_SHAPE(groundShape), 1.0f);
	RigidBodySetType(ground, KESTRUNE_STATIC_BODY);

	/* Layers of a grid, a metre apart, each layer dropped from higher up; boxes and spheres take turns. */
	for (i = 0; i < BODY_COUNT; ++i)
	{
		const int column = i % GRID_SIDE;
		const int row = (i / GRID_SIDE) % GRID_SIDE;
		const int layer = i / (GRID_SIDE * GRID_SIDE);
		CollisionShape *shape = i % 2 == 0 ? KESTRUNE_COLLISION_SHAPE(boxShape) : KESTRUNE_COLLISION_SHAPE(sphereShape);
		bodies[i] =
		    dropBody(world, shape, 1.0f * (float)column + 0.3f * (float)layer, 1.0f + 1.5f * (float)layer, 1.0f * (float)row, i);
		/* Without rolling resistance a sphere that rolls off a pile rolls on for ever and never sleeps. */
		if (i % 2 != 0)
			setRollingResistance(bodies[i], cSphereRollingResistance);
	}

	printHeader(tracked);
	for (step = 0;; ++step)
	{
		const float time = (float)step * TIME_STEP;
		if (time + 0.5f * TIME_STEP >= cReportTimes[report])
		{
			printRow(time, bodies, tracked);
			if (++report == REPORT_COUNT)
				break;
		}
		/* One frame: the world advances by the step; the bodies are read before the next. */
		DynamicsWorldUpdate(world, TIME_STEP);
	}

	/* Nothing may have fallen through the ground. */
	for (i = 0; i < BODY_COUNT; ++i)
	{
		if (CollisionBodyGetTransform(KESTRUNE_COLLISION_BODY(bodies[i]))->position.y < 0.0f)
		{
			fprintf(stderr, "kestrune_demo: body %d fell through the ground\n", i);
			failed = 1;
		}
	}
	printf("%d of %d bodies asleep after %.0f s\n", countSleeping(bodies), BODY_COUNT, (double)cReportTimes[REPORT_COUNT - 1]);

	/* Destroying the world destroys its bodies and their proxy shapes; the shapes go afterwards. */
	DestroyDynamicsWorld(&world);
	DestroyBoxShape(&groundShape);
	DestroyBoxShape(&boxShape);
	DestroySphereShape(&sphereShape);
	return failed ? EXIT_FAILURE : EXIT_SUCCESS;
}
