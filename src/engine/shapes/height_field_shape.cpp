/*
 * Presents a grid of heights that stays in the caller's memory as a concave shape. Bullet's
 * terrain class does the triangle work, but asks for its heights through getHeightAt, which
 * decodes the caller's element type. The constructor checks the grid's size before building the
 * Bullet grid that every ray cast reuses; later calls to createBulletChildShape build separate
 * ones.
 */
#include "engine/shapes/height_field_shape.h"

#include "engine/shapes/bullet_child_shape.h"
#include "engine/shapes/mesh_data.h"
#include "engine/shapes/triangle_raycast.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <cstring>
#include <limits>
#include <stdexcept>

namespace kestrune {

namespace {

constexpr int32_t cMinGridPoints = 2;
constexpr int cUpAxis = 1;

// Bullet's grid reading the heights through the shape, which knows every data-type code the caller may give.
class BulletHeightField : public btHeightfieldTerrainShape
{
public:
	// PHY_FLOAT and the scale of 1 do not decide how heights are decoded, because
	// getRawHeightFieldValue is overridden below.
	explicit BulletHeightField(const HeightFieldShape &shape)
	    : btHeightfieldTerrainShape(shape.getNbColumns(), shape.getNbRows(), shape.getHeightData(), 1.0f, shape.getMinHeight(),
	                                shape.getMaxHeight(), cUpAxis, PHY_FLOAT, false),
	      mShape(shape)
	{
	}

	btScalar getRawHeightFieldValue(int column, int row) const override
	{
		return mShape.getHeightAt(column, row);
	}

private:
	// Held by reference, so the shape must outlive every Bullet grid created from it.
	const HeightFieldShape &mShape;
};

template <typename Element> Element elementOfGrid(const void *grid, int32_t index)
{
	Element element;
	// Copied bytewise, so the grid needs no alignment. The offset is 64-bit because a valid index
	// can pass 2 GB: float 600,000,000 begins at byte 2,400,000,000.
	std::memcpy(&element, elementAt(grid, static_cast<int64_t>(index) * static_cast<int64_t>(sizeof(Element))), sizeof element);
	return element;
}

} // namespace

HeightFieldShape::HeightFieldShape(int32_t nbColumns, int32_t nbRows, float minHeight, float maxHeight,
                                   const void *heightData, int32_t heightDataType)
    : mNbColumns(nbColumns), mNbRows(nbRows), mMinHeight(minHeight), mMaxHeight(maxHeight), mHeightData(heightData),
      mHeightDataType(heightDataType)
{
	// Widened before multiplying: 65536 by 65536 points would wrap to 0 in 32 bits and pass the
	// check.
	if (nbColumns < cMinGridPoints || nbRows < cMinGridPoints ||
	    static_cast<int64_t>(nbColumns) * nbRows > std::numeric_limits<int32_t>::max())
		throw std::invalid_argument("a height grid needs two columns and two rows, and its points a signed 32-bit index");
	// Comes last, as the Bullet grid's constructor reads the sizes and heights range back from
	// this shape.
	mBulletGrid = createBulletChildShape();
}

HeightFieldShape::~HeightFieldShape() = default;

float HeightFieldShape::getHeightAt(int32_t column, int32_t row) const
{
	// Rows are stored one after another: with 5 columns, column 3 of row 2 is element 13. The
	// constructor's limit keeps this within 32 bits; the column and row themselves are not
	// checked.
	const int32_t index = row * mNbColumns + column;
	switch (mHeightDataType)
	{
	case cFloatHeights:
		return elementOfGrid<float>(mHeightData, index);
	case cDoubleHeights:
		return static_cast<float>(elementOfGrid<double>(mHeightData, index));
	case cInt32Heights:
		return static_cast<float>(elementOfGrid<int32_t>(mHeightData, index)) * cIntegerHeightScale;
	default:
		return 0.0f;
	}
}

void HeightFieldShape::getLocalBounds(Vector3 &outMin, Vector3 &outMax) const
{
	// Points span one square fewer than their number: 5 columns reach from x = -2 to 2. Heights
	// declared as 10 to 30 give y from -10 to 10. The range is taken as given, not measured from
	// the grid.
	const auto width = static_cast<float>(mNbColumns - 1);
	const auto length = static_cast<float>(mNbRows - 1);
	const float halfHeight = (mMaxHeight - mMinHeight) * 0.5f;
	outMin = Vector3((-width) * 0.5f, -halfHeight, (-length) * 0.5f);
	outMax = Vector3(width * 0.5f, halfHeight, length * 0.5f);
}

std::unique_ptr<BulletChildShape> HeightFieldShape::createBulletChildShape() const
{
	// Bullet centres the grid between the two heights as the shape does, and keeps no copy of the heights.
	auto child = std::make_unique<BulletChildShape>();
	child->shape = std::make_unique<BulletHeightField>(*this);
	return child;
}

bool HeightFieldShape::raycast(const Ray &localRay, RaycastInfo &outHit) const
{
	// The downcast holds because mBulletGrid only ever comes from createBulletChildShape, which
	// puts a BulletHeightField in it.
	const auto &grid = static_cast<const btHeightfieldTerrainShape &>(*mBulletGrid->shape);
	Vector3 boundsMin;
	Vector3 boundsMax;
	getLocalBounds(boundsMin, boundsMax);
	return raycastTriangles(localRay, boundsMin, boundsMax, false,
	                        [&grid](btTriangleCallback &callback, const btVector3 &from, const btVector3 &to) {
		                        grid.performRaycast(&callback, from, to);
	                        },
	                        outHit);
}

} // namespace kestrune
