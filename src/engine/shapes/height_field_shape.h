#pragma once

#include "engine/interface_types.h"
#include "engine/shapes/concave_shape.h"

#include <cstdint>
#include <memory>

namespace kestrune {

// A grid of heights, y up, centred on the origin with one unit between neighbouring points; each grid square is two
// triangles facing up. It reads the caller's grid whenever it needs a height, so the grid must outlive it.
class HeightFieldShape : public ConcaveShape
{
public:
	static constexpr int32_t cFloatHeights = 0;
	static constexpr int32_t cDoubleHeights = 1;
	static constexpr int32_t cInt32Heights = 2;

	// Throws std::invalid_argument for fewer than two columns or rows, or more points than a signed 32-bit index
	// reaches: Bullet's grid has no square then, or reads past the grid.
	HeightFieldShape(int32_t nbColumns, int32_t nbRows, float minHeight, float maxHeight, const void *heightData,
	                 int32_t heightDataType);
	~HeightFieldShape() override;

	int32_t getNbColumns() const
	{
		return mNbColumns;
	}
	int32_t getNbRows() const
	{
		return mNbRows;
	}
	float getMinHeight() const
	{
		return mMinHeight;
	}
	float getMaxHeight() const
	{
		return mMaxHeight;
	}
	const void *getHeightData() const
	{
		return mHeightData;
	}
	// The height stored at the grid point, by the data-type code; 0 for an unknown code.
	float getHeightAt(int32_t column, int32_t row) const;

	void getLocalBounds(Vector3 &outMin, Vector3 &outMax) const override;
	std::unique_ptr<BulletChildShape> createBulletChildShape() const override;
	// The closest hit on the top of the surface; sub-part and triangle are -1.
	bool raycast(const Ray &localRay, RaycastInfo &outHit) const override;

private:
	// The integer heights' factor; the grid's heights are the integers themselves.
	static constexpr float cIntegerHeightScale = 1.0f;

	int32_t mNbColumns;
	int32_t mNbRows;
	float mMinHeight;
	float mMaxHeight;
	const void *mHeightData;
	int32_t mHeightDataType;
	// The shape's own Bullet grid, for ray casts.
	std::unique_ptr<BulletChildShape> mBulletGrid;
};

} // namespace kestrune
