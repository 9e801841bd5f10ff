/*
 * Exports plain functions that create and destroy collision shapes, handing the caller raw
 * pointers as handles. Each creator runs its constructor inside createOrNull, and the two mesh
 * kinds share createScaledShape whether they are unscaled, scaled by a vector or scaled by three
 * floats. A shape made here goes back through the destroyer of its own kind, which takes the
 * address of the caller's variable.
 */
#include "engine/interface_types.h"

#include "api/boundary.h"
#include "api/destroy_handle.h"
#include "engine/shapes/box_shape.h"
#include "engine/shapes/capsule_shape.h"
#include "engine/shapes/concave_mesh_shape.h"
#include "engine/shapes/convex_mesh_shape.h"
#include "engine/shapes/height_field_shape.h"
#include "engine/shapes/sphere_shape.h"

using namespace kestrune;

namespace {

// Lets the unscaled mesh creators use the same path as the scaled ones. It is passed by address,
// so it has to outlive the calls, which a namespace constant does.
const Vector3 cUnscaled(1.0f, 1.0f, 1.0f);

// The mesh shapes' creators: the mesh is tested first, and only then is the caller's scaling read (and copied).
template <typename Shape, typename Mesh> Shape *createScaledShape(Mesh *mesh, const Vector3 *scaling)
{
	if (mesh == nullptr)
		return nullptr;
	// Both dereferences sit inside the lambda, so they run as part of the creation that
	// createOrNull wraps.
	return createOrNull([&] { return new Shape(*mesh, *scaling); });
}

} // namespace

KESTRUNE_API SphereShape *CreateSphereShape(float radius)
{
	return createOrNull([&] { return new SphereShape(radius); });
}

KESTRUNE_API void DestroySphereShape(SphereShape **shape)
{
	destroyHandle(shape);
}

KESTRUNE_API CapsuleShape *CreateCapsuleShape(float radius, float height)
{
	return createOrNull([&] { return new CapsuleShape(radius, height); });
}

KESTRUNE_API void DestroyCapsuleShape(CapsuleShape **shape)
{
	destroyHandle(shape);
}

KESTRUNE_API BoxShape *CreateBoxShape(const Vector3 *halfExtents)
{
	return createOrNull([&] { return new BoxShape(*halfExtents); });
}

KESTRUNE_API void DestroyBoxShape(BoxShape **shape)
{
	destroyHandle(shape);
}

KESTRUNE_API ConvexMeshShape *CreateConvexMeshShape(PolyhedronMesh *mesh)
{
	// Only the shape type is spelled out; the mesh type is deduced from the argument.
	return createScaledShape<ConvexMeshShape>(mesh, &cUnscaled);
}

KESTRUNE_API ConvexMeshShape *CreateScaledConvexMeshShape(PolyhedronMesh *mesh, const Vector3 *scaling)
{
	return createScaledShape<ConvexMeshShape>(mesh, scaling);
}

KESTRUNE_API ConvexMeshShape *CreateScaledConvexMeshShapeXYZ(PolyhedronMesh *mesh, float scalingX, float scalingY, float scalingZ)
{
	// A local is enough here, because the shape is built before this function returns.
	const Vector3 scaling(scalingX, scalingY, scalingZ);
	return createScaledShape<ConvexMeshShape>(mesh, &scaling);
}

KESTRUNE_API void DestroyConvexMeshShape(ConvexMeshShape **shape)
{
	destroyHandle(shape);
}

KESTRUNE_API ConcaveMeshShape *CreateConcaveMeshShape(TriangleMesh *mesh)
{
	return createScaledShape<ConcaveMeshShape>(mesh, &cUnscaled);
}

KESTRUNE_API ConcaveMeshShape *CreateScaledConcaveMeshShape(TriangleMesh *mesh, const Vector3 *scaling)
{
	return createScaledShape<ConcaveMeshShape>(mesh, scaling);
}

KESTRUNE_API ConcaveMeshShape *CreateScaledConcaveMeshShapeXYZ(TriangleMesh *mesh, float scalingX, float scalingY, float scalingZ)
{
	const Vector3 scaling(scalingX, scalingY, scalingZ);
	return createScaledShape<ConcaveMeshShape>(mesh, &scaling);
}

KESTRUNE_API void DestroyConcaveMeshShape(ConcaveMeshShape **shape)
{
	destroyHandle(shape);
}

KESTRUNE_API HeightFieldShape *CreateHeightFieldShape(int32_t nbColumns, int32_t nbRows, float minHeight, float maxHeight,
                                         const void *heightData, int32_t heightDataType)
{
	// Without height samples there is no field to build, so the answer is null before any
	// construction starts. The other arguments reach the constructor as they were given.
	if (heightData == nullptr)
		return nullptr;
	return createOrNull(
	    [&] { return new HeightFieldShape(nbColumns, nbRows, minHeight, maxHeight, heightData, heightDataType); });
}

KESTRUNE_API void DestroyHeightFieldShape(HeightFieldShape **shape)
{
	destroyHandle(shape);
}
