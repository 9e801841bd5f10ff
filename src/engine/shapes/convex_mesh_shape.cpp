#include "engine/shapes/convex_mesh_shape.h"

#include "engine/shapes/box_shape.h"
#include "engine/shapes/bullet_child_shape.h"
#include "engine/shapes/polyhedron_mesh.h"

#include <BulletCollision/CollisionShapes/btConvexPolyhedron.h>

namespace kestrune {

namespace {

// Scaling by an odd number of negative factors mirrors the mesh, which turns its windings inwards.
bool mirrors(const Vector3 &scaling)
{
	return (scaling.x * scaling.y) * scaling.z < 0.0f;
}

} // namespace

struct ConvexMeshShape::BulletPolyhedron
{
	btConvexPolyhedron polyhedron;
};

ConvexMeshShape::ConvexMeshShape(const PolyhedronMesh &mesh, const Vector3 &scaling) : mMesh(mesh), mScaling(scaling)
{
	computeBounds();
	computeFacePlanes();
	buildBulletPolyhedron();
}

ConvexMeshShape::~ConvexMeshShape() = default;

void ConvexMeshShape::computeBounds()
{
	// The unscaled vertices' box, then scaled: a negative factor leaves that axis's bounds the other way round.
	mMinBounds = mMesh.getVertex(0);
	mMaxBounds = mMinBounds;
	for (uint32_t v = 1; v < mMesh.getNbVertices(); ++v)
	{
		const Vector3 vertex = mMesh.getVertex(v);
		for (int axis = 0; axis < 3; ++axis)
		{
			if (vertex[axis] > mMaxBounds[axis])
				mMaxBounds[axis] = vertex[axis];
			if (vertex[axis] < mMinBounds[axis])
				mMinBounds[axis] = vertex[axis];
		}
	}
	mMaxBounds = mMaxBounds.componentProduct(mScaling);
	mMinBounds = mMinBounds.componentProduct(mScaling);
}

void ConvexMeshShape::computeFacePlanes()
{
	const bool mirrored = mirrors(mScaling);
	mFacePlanes.reserve(mMesh.getNbFaces());
	for (uint32_t f = 0; f < mMesh.getNbFaces(); ++f)
	{
		const Vector3 a = mMesh.getVertex(mMesh.getFaceVertexIndex(f, 0)).componentProduct(mScaling);
		const Vector3 b = mMesh.getVertex(mMesh.getFaceVertexIndex(f, 1)).componentProduct(mScaling);
		const Vector3 c = mMesh.getVertex(mMesh.getFaceVertexIndex(f, 2)).componentProduct(mScaling);
		const Vector3 normal = (b - a).cross(c - a).normalized();
		mFacePlanes.push_back({mirrored ? -normal : normal, a});
	}
}

void ConvexMeshShape::buildBulletPolyhedron()
{
	// The caller's own faces, so that Bullet need not recompute a hull; vertices scaled, since Bullet does not scale
	// a polyhedron it is given.
	mBulletPolyhedron = std::make_unique<BulletPolyhedron>();
	btConvexPolyhedron &polyhedron = mBulletPolyhedron->polyhedron;
	for (uint32_t v = 0; v < mMesh.getNbVertices(); ++v)
	{
		const Vector3 vertex = mMesh.getVertex(v).componentProduct(mScaling);
		polyhedron.m_vertices.push_back(btVector3(vertex.x, vertex.y, vertex.z));
	}
	// Mirrored, each face's vertices go the other way round so that Bullet's windings match the outward normals.
	const bool mirrored = mirrors(mScaling);
	for (uint32_t f = 0; f < mMesh.getNbFaces(); ++f)
	{
		btFace face;
		const uint32_t count = mMesh.getNbFaceVertices(f);
		for (uint32_t j = 0; j < count; ++j)
			face.m_indices.push_back(static_cast<int>(mMesh.getFaceVertexIndex(f, mirrored ? count - 1 - j : j)));
		const FacePlane &plane = mFacePlanes[f];
		face.m_plane[0] = plane.normal.x;
		face.m_plane[1] = plane.normal.y;
		face.m_plane[2] = plane.normal.z;
		face.m_plane[3] = -plane.normal.dot(plane.point);
		polyhedron.m_faces.push_back(face);
	}
	polyhedron.initialize();
}

void ConvexMeshShape::getLocalBounds(Vector3 &outMin, Vector3 &outMax) const
{
	outMin = mMinBounds;
	outMax = mMaxBounds;
}

void ConvexMeshShape::computeLocalInertiaTensor(Matrix3x3 &outTensor, float mass) const
{
	// The inertia of the box of the bounds.
	outTensor = boxInertiaTensor(0.5f * (mMaxBounds - mMinBounds), mass);
}

std::unique_ptr<BulletChildShape> ConvexMeshShape::createBulletChildShape() const
{
	// A hull of the scaled vertices with no margin: Bullet's default would put 0.04 m of skin outside the mesh.
	auto child = std::make_unique<BulletChildShape>();
	const btConvexPolyhedron &polyhedron = mBulletPolyhedron->polyhedron;
	auto hull = std::make_unique<btConvexHullShape>(&polyhedron.m_vertices[0].x(), polyhedron.m_vertices.size());
	hull->setMargin(0.0f);
	// The hull cached its box with the default margin when it was made.
	hull->recalcLocalAabb();
	hull->setPolyhedralFeatures(mBulletPolyhedron->polyhedron);
	child->shape = std::move(hull);
	return child;
}

bool ConvexMeshShape::raycast(const Ray &localRay, RaycastInfo &outHit) const
{
	// The ray enters every face plane it crosses inwards before it leaves any it crosses outwards; it hits where it
	// enters last, if that comes before it first leaves.
	const Vector3 direction = localRay.point2 - localRay.point1;
	float entry = 0.0f;
	float exit = localRay.maxFraction;
	const FacePlane *entryFace = nullptr;
	for (const FacePlane &face : mFacePlanes)
	{
		const float approach = face.normal.dot(direction);
		const float distance = face.normal.dot(face.point) - face.normal.dot(localRay.point1);
		if (approach == 0.0f)
		{
			// Parallel to the plane: outside it, the ray never gets in.
			if (distance < 0.0f)
				return false;
			continue;
		}
		const float t = distance / approach;
		if (approach < 0.0f)
		{
			if (t > entry)
			{
				entry = t;
				entryFace = &face;
			}
		}
		else if (t < exit)
			exit = t;
		if (entry > exit)
			return false;
	}
	if (entryFace == nullptr)
		return false;
	writeHit(outHit, localRay.point1 + entry * direction, entryFace->normal, entry);
	return true;
}

bool ConvexMeshShape::testPointInside(const Vector3 &localPoint) const
{
	for (const FacePlane &face : mFacePlanes)
		if (face.normal.dot(localPoint - face.point) > 0.0f)
			return false;
	return true;
}

} // namespace kestrune
