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

SphereShape *CreateSphereShape(float radius)
{
	return createOrNull([&] { return new SphereShape(radius); });
}

void DestroySphereShape(SphereShape **shape)
{
	destroyHandle(shape);
}

CapsuleShape *CreateCapsuleShape(float radius, float height)
{
	return createOrNull([&] { return new CapsuleShape(radius, height); });
}

void DestroyCapsuleShape(CapsuleShape **shape)
{
	destroyHandle(shape);
}

BoxShape *CreateBoxShape(const Vector3 *halfExtents)
{
	return createOrNull([&] { return new BoxShape(*halfExtents); });
}

void DestroyBoxShape(BoxShape **shape)
{
	destroyHandle(shape);
}

ConvexMeshShape *CreateConvexMeshShape(PolyhedronMesh *mesh)
{
	return CreateScaledConvexMeshShapeXYZ(mesh, 1.0f, 1.0f, 1.0f);
}

ConvexMeshShape *CreateScaledConvexMeshShape(PolyhedronMesh *mesh, const Vector3 *scaling)
{
	if (mesh == nullptr)
		return nullptr;
	return CreateScaledConvexMeshShapeXYZ(mesh, scaling->x, scaling->y, scaling->z);
}

ConvexMeshShape *CreateScaledConvexMeshShapeXYZ(PolyhedronMesh *mesh, float scalingX, float scalingY, float scalingZ)
{
	if (mesh == nullptr)
		return nullptr;
	return createOrNull([&] { return new ConvexMeshShape(*mesh, Vector3(scalingX, scalingY, scalingZ)); });
}

void DestroyConvexMeshShape(ConvexMeshShape **shape)
{
	destroyHandle(shape);
}

ConcaveMeshShape *CreateConcaveMeshShape(TriangleMesh *mesh)
{
	return CreateScaledConcaveMeshShapeXYZ(mesh, 1.0f, 1.0f, 1.0f);
}

ConcaveMeshShape *CreateScaledConcaveMeshShape(TriangleMesh *mesh, const Vector3 *scaling)
{
	if (mesh == nullptr)
		return nullptr;
	return CreateScaledConcaveMeshShapeXYZ(mesh, scaling->x, scaling->y, scaling->z);
}

ConcaveMeshShape *CreateScaledConcaveMeshShapeXYZ(TriangleMesh *mesh, float scalingX, float scalingY, float scalingZ)
{
	if (mesh == nullptr)
		return nullptr;
	return createOrNull([&] { return new ConcaveMeshShape(*mesh, Vector3(scalingX, scalingY, scalingZ)); });
}

void DestroyConcaveMeshShape(ConcaveMeshShape **shape)
{
	destroyHandle(shape);
}

HeightFieldShape *CreateHeightFieldShape(int32_t nbColumns, int32_t nbRows, float minHeight, float maxHeight,
                                         const void *heightData, int32_t heightDataType)
{
	if (heightData == nullptr)
		return nullptr;
	return createOrNull(
	    [&] { return new HeightFieldShape(nbColumns, nbRows, minHeight, maxHeight, heightData, heightDataType); });
}

void DestroyHeightFieldShape(HeightFieldShape **shape)
{
	destroyHandle(shape);
}
