// Mesh shapes over buffers the caller owns: convex shapes on polyhedron meshes, concave shapes on triangle meshes of
// several sub-parts, height fields, at any scale (0, NaN and infinities included) and with any vertex or height
// values. Each shape's destroyer keeps its buffers and mesh data alive until the shape goes; the body family attaches
// the shapes, steps and casts rays at them.

#include "fuzz.h"

#include "polyhedra.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <vector>

namespace {

using fuzz::Fuzzer;
using fuzz::isWild;

// Raw bytes with the alignment of any element the library reads.
class Buffer
{
public:
	// Grows the storage in whole doubles and copies the value's bytes to the end. Three floats
	// make 12 bytes in two doubles, the last written at offset 8. The copy by `memcpy` needs no
	// alignment of the target, so elements of different sizes may follow each other.
	template <typename Element> void append(Element value)
	{
		mSize += sizeof value;
		mBytes.resize((mSize + sizeof(double) - 1) / sizeof(double));
		std::memcpy(reinterpret_cast<unsigned char *>(mBytes.data()) + mSize - sizeof value, &value, sizeof value);
	}
	// Padding up to the next multiple of stride bytes from the buffer's start.
	void padTo(size_t stride)
	{
		// `stride` must not be 0. With 20, a vertex ending at byte 12 is filled up to 20 and the
		// next, ending at 32, up to 40.
		while (mSize % stride != 0)
			append<unsigned char>(0);
	}
	// Holds only until the next `append`, which may move the storage, so a buffer has to be
	// complete before its address goes to the library. With nothing appended there are no bytes to
	// read behind it.
	const void *data() const
	{
		return mBytes.data();
	}

private:
	// The element type is what aligns the start for doubles; the contents are plain bytes.
	std::vector<double> mBytes;
	// Bytes in use, which can be fewer than the storage holds, since that is rounded up to whole
	// doubles.
	size_t mSize = 0;
};

// What the library holds pointers into, and the descriptions built on it; destroyed after the shape, meshes first.
struct MeshData
{
	// A deque, so that a buffer stays where it is while more are added.
	std::deque<Buffer> buffers;
	// Sized once before its address is taken; growing it later would leave the library with a
	// stale pointer.
	std::vector<PolygonFace> faces;
	// Set only when the library allocated the face records; otherwise it stays null, and the array
	// delete of null does nothing.
	PolygonFace *libraryFaces = nullptr;
	PolygonVertexArray *polygonArray = nullptr;
	PolyhedronMesh *polyhedron = nullptr;
	// Kept here because adding an array to the mesh as a sub-part leaves its destruction to this
	// class.
	std::vector<TriangleVertexArray *> triangleArrays;
	TriangleMesh *triangleMesh = nullptr;

	MeshData() = default;
	// A copy would hold the same handles and destroy them a second time, so the data is passed
	// around by shared pointer instead.
	MeshData(const MeshData &) = delete;
	MeshData &operator=(const MeshData &) = delete;
	~MeshData()
	{
		// Descriptions go before what they describe: each mesh before its arrays, and all of them
		// before the buffers, which as members are destroyed only after this body has run. One
		// object serves one kind of shape, so some of these handles are still null.
		DestroyPolyhedronMesh(&polyhedron);
		DestroyPolygonVertexArray(&polygonArray);
		DestroyTriangleMesh(&triangleMesh);
		for (TriangleVertexArray *&array : triangleArrays)
			DestroyTriangleVertexArray(&array);
		// No export frees the face records; a C++ caller frees them with the array delete.
		delete[] libraryFaces;
	}

	Buffer &newBuffer()
	{
		buffers.emplace_back();
		return buffers.back();
	}
};

// A vertex coordinate: mostly the one given, scaled; sometimes any float.
float anyCoordinate(Fuzzer &f, float given, float scale, bool &wild)
{
	const float value = f.random().chance(0.97) ? given * scale : f.random().anyFloat();
	// The flag gathers over many calls: it is set here but not cleared, so one wild coordinate
	// marks the whole mesh.
	wild = wild || isWild(value);
	return value;
}

// Vertices packed or padded, as floats or doubles; returns the stride.
uint32_t writeVertices(Fuzzer &f, Buffer &buffer, const std::vector<Vector3> &vertices, bool asDouble)
{
	const bool padded = f.random().chance(0.3);
	// Three floats take 12 bytes and three doubles 24; the padded forms take 20 and 32.
	const uint32_t stride = (asDouble ? 24u : 12u) + (padded ? 8u : 0u);
	for (const Vector3 &v : vertices)
	{
		// The type of the argument decides how many bytes are written, so the cast to double is
		// what makes a double vertex.
		for (float c : {v.x, v.y, v.z})
			asDouble ? buffer.append(static_cast<double>(c)) : buffer.append(c);
		buffer.padTo(stride);
	}
	return stride;
}

// The narrowing to 16 bits loses nothing here: the largest grid has 6 by 6 vertices, so its
// highest index is 35.
template <typename Index> void writeIndices(Buffer &buffer, const std::vector<uint32_t> &indices)
{
	for (uint32_t index : indices)
		buffer.append(static_cast<Index>(index));
}

// The distance of the farthest vertex from the origin, or 0 for no vertices. A NaN length loses
// the comparison inside max and is passed over, so wildness has to be tracked separately.
float radiusOf(const std::vector<Vector3> &vertices)
{
	float radius = 0.0f;
	for (const Vector3 &v : vertices)
		radius = std::max(radius, fuzz::lengthOf(v));
	return radius;
}

// The scaling of a mesh shape: none, or a record, or its components; any float.
struct Scaling
{
	Vector3 factors;
	// 0 for no scaling, 1 for the factors as a vector, 2 for them as three floats. `createScaled`,
	// `largestFactor` and `isWildScaling` all depend on these codes.
	int creator;
};

Scaling anyScaling(Fuzzer &f)
{
	const float s = f.random().anySize();
	// Half of the scalings are uniform, the rest draw a factor for each axis.
	const Vector3 factors = f.random().chance(0.5) ? Vector3(s, s, s) : Vector3(f.random().anySize(), f.random().anySize(), f.random().anySize());
	return Scaling{factors, static_cast<int>(f.random().below(3))};
}

// How much the scaling can stretch a radius. Factors of 1, -3 and 2 give 3, since a negative
// factor mirrors but still stretches; without scaling the drawn factors are ignored.
float largestFactor(const Scaling &scaling)
{
	if (scaling.creator == 0)
		return 1.0f;
	const Vector3 &s = scaling.factors;
	return std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

bool isWildScaling(const Scaling &scaling)
{
	// Factors that are not passed on cannot make the shape wild.
	return scaling.creator != 0 && isWild(scaling.factors);
}

// Lets convex and concave shapes share the choice between the three creators of their kind.
// `unscaled` gets the mesh alone, so the factors do not matter to it.
template <typename Shape, typename Mesh>
Shape *createScaled(Mesh *mesh, const Scaling &scaling, Shape *(*unscaled)(Mesh *), Shape *(*scaled)(Mesh *, const Vector3 *),
                    Shape *(*scaledXYZ)(Mesh *, float, float, float))
{
	const Vector3 &s = scaling.factors;
	return scaling.creator == 0 ? unscaled(mesh) : scaling.creator == 1 ? scaled(mesh, &s) : scaledXYZ(mesh, s.x, s.y, s.z);
}

// The cube or the tetrahedron, each vertex where the caller puts it.
void createConvexMesh(Fuzzer &f)
{
	if (f.shapes().size() >= Fuzzer::cMaxShapes)
		return;
	// Shared with the shape's destroyer below. On an early return this is the only owner, and its
	// destructor frees whatever was built so far.
	auto data = std::make_shared<MeshData>();
	const bool cube = f.random().chance(0.5);
	const float size = f.random().chance(0.9) ? f.random().uniform(0.1f, 3.0f) : f.random().anySize();
	bool wild = isWild(size);
	std::vector<Vector3> vertices;
	const float(*given)[3] = cube ? polyhedra::cCubeVertices : polyhedra::cTetrahedronVertices;
	// Each coordinate has its own small chance of being replaced by any float, so the solid may
	// end up flat, concave or not finite.
	for (size_t i = 0; i < (cube ? 8u : 4u); ++i)
		vertices.emplace_back(anyCoordinate(f, given[i][0], size, wild), anyCoordinate(f, given[i][1], size, wild),
		                      anyCoordinate(f, given[i][2], size, wild));
	const std::vector<uint32_t> indices = cube ? std::vector<uint32_t>(std::begin(polyhedra::cCubeIndices), std::end(polyhedra::cCubeIndices))
	                                           : std::vector<uint32_t>(std::begin(polyhedra::cTetrahedronIndices),
	                                                                   std::end(polyhedra::cTetrahedronIndices));
	const uint32_t faceCount = cube ? 6u : 4u;
	PolygonFace *faces = nullptr;
	// Face records come from the library's allocator or from a vector of the caller's. Both are
	// kept in `data`, because the polygon array is given their address.
	if (f.random().chance(0.3))
		faces = data->libraryFaces = CreatePolygonFaces(faceCount);
	else
	{
		data->faces.resize(faceCount);
		faces = data->faces.data();
	}
	for (uint32_t i = 0; i < faceCount; ++i)
		faces[i] = cube ? PolygonFace{polyhedra::cCubeFaces[i][0], polyhedra::cCubeFaces[i][1]}
		                : PolygonFace{polyhedra::cTetrahedronFaces[i][0], polyhedra::cTetrahedronFaces[i][1]};
	const bool asDouble = f.random().chance(0.3);
	const bool shortIndices = f.random().chance(0.3);
	// This reference stays good when the index buffer is added.
	Buffer &vertexBuffer = data->newBuffer();
	const uint32_t stride = writeVertices(f, vertexBuffer, vertices, asDouble);
	Buffer &indexBuffer = data->newBuffer();
	shortIndices ? writeIndices<uint16_t>(indexBuffer, indices) : writeIndices<uint32_t>(indexBuffer, indices);
	// Both buffers are complete by now, so their addresses are final. The index stride counts
	// bytes for one index, 2 or 4, unlike the triangle arrays, whose stride covers a whole
	// triangle.
	data->polygonArray = CreatePolygonVertexArray(
	    static_cast<uint32_t>(vertices.size()), vertexBuffer.data(), static_cast<int32_t>(stride), indexBuffer.data(),
	    shortIndices ? 2 : 4, faceCount, faces, asDouble ? KESTRUNE_VERTEX_DOUBLE : KESTRUNE_VERTEX_FLOAT,
	    shortIndices ? KESTRUNE_INDEX_UINT16 : KESTRUNE_INDEX_UINT32);
	data->polyhedron = CreatePolyhedronMesh(data->polygonArray);
	// The vertices may form no usable polyhedron, so getting none is accepted and not reported.
	if (data->polyhedron == nullptr)
		return;
	const Scaling scaling = anyScaling(f);
	ConvexMeshShape *shape = createScaled(data->polyhedron, scaling, CreateConvexMeshShape, CreateScaledConvexMeshShape,
	                                      CreateScaledConvexMeshShapeXYZ);
	if (shape == nullptr)
		return;
	// The destroyer holds `data`, so the mesh and buffers outlast the shape it destroys. The
	// radius is an upper bound: a farthest vertex at 2 and a largest factor of 3 give 6, whichever
	// axis the vertex lies on.
	f.addShape(
	    KESTRUNE_COLLISION_SHAPE(shape),
	    [data](CollisionShape *destroyed) {
		    auto *convex = static_cast<ConvexMeshShape *>(destroyed);
		    DestroyConvexMeshShape(&convex);
	    },
	    radiusOf(vertices) * largestFactor(scaling), wild || isWildScaling(scaling));
}

// One sub-part: a bumpy square grid of triangles somewhere near the origin.
void addGridSubpart(Fuzzer &f, MeshData &data, float &radius, bool &wild)
{
	// The grid has 2 to 5 cells a side and so one more vertex than that in each direction.
	const uint32_t side = 2 + static_cast<uint32_t>(f.random().below(4));
	const Vector3 origin = f.random().ordinaryVector(5.0f);
	const float spacing = f.random().chance(0.9) ? f.random().uniform(0.2f, 3.0f) : f.random().anySize();
	wild = wild || isWild(spacing);
	std::vector<Vector3> vertices;
	// Vertices are laid out row by row, which the index arithmetic below relies on. Only the
	// height is bumped, by up to half a unit either way.
	for (uint32_t row = 0; row <= side; ++row)
		for (uint32_t column = 0; column <= side; ++column)
			vertices.emplace_back(anyCoordinate(f, origin.x + static_cast<float>(column) * spacing, 1.0f, wild),
			                      anyCoordinate(f, origin.y + f.random().uniform(-0.5f, 0.5f), 1.0f, wild),
			                      anyCoordinate(f, origin.z + static_cast<float>(row) * spacing, 1.0f, wild));
	std::vector<uint32_t> indices;
	for (uint32_t row = 0; row < side; ++row)
		for (uint32_t column = 0; column < side; ++column)
		{
			// The cell's first vertex; the one in the next row is `side + 1` further on. For a
			// side of 2, row 1 and column 0 give corner 3 and the triangles 3, 6, 4 and 4, 6, 7,
			// which share the edge from 4 to 6.
			const uint32_t corner = row * (side + 1) + column;
			indices.insert(indices.end(), {corner, corner + side + 1, corner + 1, corner + 1, corner + side + 1, corner + side + 2});
		}
	// Keeps the largest radius of all the sub-parts, as they end up in one shape.
	radius = std::max(radius, radiusOf(vertices));
	const bool asDouble = f.random().chance(0.3);
	const bool shortIndices = f.random().chance(0.3);
	Buffer &vertexBuffer = data.newBuffer();
	const uint32_t stride = writeVertices(f, vertexBuffer, vertices, asDouble);
	Buffer &indexBuffer = data.newBuffer();
	shortIndices ? writeIndices<uint16_t>(indexBuffer, indices) : writeIndices<uint32_t>(indexBuffer, indices);
	const auto vertexCount = static_cast<uint32_t>(vertices.size());
	const auto triangleCount = static_cast<uint32_t>(indices.size() / 3);
	// Bytes for one triangle: three indices of 2 or of 4 bytes.
	const uint32_t indexStride = shortIndices ? 6u : 12u;
	const int32_t vertexType = asDouble ? KESTRUNE_VERTEX_DOUBLE : KESTRUNE_VERTEX_FLOAT;
	const int32_t indexType = shortIndices ? KESTRUNE_INDEX_UINT16 : KESTRUNE_INDEX_UINT32;
	TriangleVertexArray *array = nullptr;
	if (f.random().chance(0.5))
		array = CreateTriangleVertexArray(vertexCount, vertexBuffer.data(), stride, triangleCount, indexBuffer.data(),
		                                  indexStride, vertexType, indexType);
	else
	{
		// The caller's normals, of any length or direction.
		std::vector<Vector3> normals;
		// One normal for each vertex, mostly straight up.
		for (uint32_t i = 0; i < vertexCount; ++i)
			normals.push_back(f.random().chance(0.9) ? Vector3(0.0f, 1.0f, 0.0f) : f.random().anyVector());
		Buffer &normalBuffer = data.newBuffer();
		// Written with the vertices' element type, since `vertexType` is passed for both. The
		// padding is drawn afresh, so the two strides may differ.
		const uint32_t normalStride = writeVertices(f, normalBuffer, normals, asDouble);
		array = CreateTriangleVertexNormalArray(vertexCount, vertexBuffer.data(), stride, normalBuffer.data(), normalStride,
		                                        triangleCount, indexBuffer.data(), indexStride, vertexType, vertexType,
		                                        indexType);
	}
	data.triangleArrays.push_back(array);
	Vector3 corners[3];
	// The smallest grid has 8 triangles, so there is one to draw. The corners are read only to
	// exercise the call.
	TriangleVertexArrayGetTriangleVertices(array, static_cast<uint32_t>(f.random().below(triangleCount)), corners);
	// The mesh must exist already; `createConcaveMesh` makes it before the first sub-part.
	TriangleMeshAddSubpart(data.triangleMesh, array);
}

void createConcaveMesh(Fuzzer &f)
{
	if (f.shapes().size() >= Fuzzer::cMaxShapes)
		return;
	auto data = std::make_shared<MeshData>();
	data->triangleMesh = CreateTriangleMesh();
	float radius = 0.0f;
	bool wild = false;
	const size_t parts = 1 + f.random().below(3);
	for (size_t i = 0; i < parts; ++i)
		addGridSubpart(f, *data, radius, wild);
	// Each call above adds exactly one sub-part, whatever its numbers were, so the count must
	// match.
	if (TriangleMeshGetNbSubparts(data->triangleMesh) != parts)
		f.fail("a triangle mesh does not hold the sub-parts added");
	const Scaling scaling = anyScaling(f);
	ConcaveMeshShape *shape = createScaled(data->triangleMesh, scaling, CreateConcaveMeshShape, CreateScaledConcaveMeshShape,
	                                       CreateScaledConcaveMeshShapeXYZ);
	if (shape == nullptr)
		return;
	fuzz::ShapeRecord &record = f.addShape(
	    KESTRUNE_COLLISION_SHAPE(shape),
	    [data](CollisionShape *destroyed) {
		    auto *concave = static_cast<ConcaveMeshShape *>(destroyed);
		    DestroyConcaveMeshShape(&concave);
	    },
	    radius * largestFactor(scaling), wild || isWildScaling(scaling));
	// Set through the returned reference at once, before another shape is added.
	record.hasTriangles = true;
}

// Heights of any of the three types, mostly within the range given; a grid of fewer than two points a side is refused.
void createHeightField(Fuzzer &f)
{
	if (f.shapes().size() >= Fuzzer::cMaxShapes)
		return;
	fuzz::Random &random = f.random();
	auto data = std::make_shared<MeshData>();
	// Usually 2 to 9 points a side; one time in twenty 0 or 1, to try the refusal.
	const auto columns = static_cast<int32_t>(random.chance(0.95) ? 2 + random.below(8) : random.below(2));
	const auto rows = static_cast<int32_t>(random.chance(0.95) ? 2 + random.below(8) : random.below(2));
	const float low = random.chance(0.9) ? random.uniform(-3.0f, 0.0f) : random.anyFloat();
	const float high = random.chance(0.9) ? random.uniform(0.0f, 3.0f) : random.anyFloat();
	const int32_t type = static_cast<int32_t>(random.below(3));
	bool wild = isWild(low) || isWild(high);
	// The draws from any float may leave `low` above `high`, so both ends are taken by magnitude.
	float highest = std::max(std::fabs(low), std::fabs(high));
	Buffer &heights = data->newBuffer();
	// A side of 0 writes no heights at all, while a grid of 1 by 9 still writes 9.
	for (int32_t i = 0; i < std::max(columns, 0) * std::max(rows, 0); ++i)
	{
		const float height = random.chance(0.95) ? random.uniform(low, high) : random.anyFloat();
		// The height is judged itself, as it may come from outside the range.
		wild = wild || isWild(height);
		highest = std::max(highest, std::fabs(height));
		// The integer form is clamped to a million either way, with 0 for a height that is not
		// finite, because converting a float outside the integer's range is undefined in C++.
		// Fractions are cut off, so 2.7 is stored as 2.
		if (type == KESTRUNE_HEIGHT_FLOAT)
			heights.append(height);
		else if (type == KESTRUNE_HEIGHT_DOUBLE)
			heights.append(static_cast<double>(height));
		else
			heights.append(static_cast<int32_t>(std::isfinite(height) ? std::max(-1e6f, std::min(height, 1e6f)) : 0.0f));
	}
	// The range is passed as drawn, even when some heights lie outside it.
	HeightFieldShape *shape = CreateHeightFieldShape(columns, rows, low, high, heights.data(), type);
	// Refusal must depend on the grid alone: 1 by 5 has to give null, and 2 by 2 a shape even when
	// its heights are wild.
	if ((shape != nullptr) != (columns >= 2 && rows >= 2))
		f.fail("a height field was refused or made against its grid's size");
	if (shape == nullptr)
		return;
	// Half the diagonal of the grid: 3 by 4 points give 2.5.
	const float halfWidth = 0.5f * std::hypot(static_cast<float>(columns), static_cast<float>(rows));
	// A grid of 3 by 4 with a largest height of 3 is recorded with a radius of 2.5 + 6 = 8.5. No
	// scaling enters, as this creator takes none.
	f.addShape(
	    KESTRUNE_COLLISION_SHAPE(shape),
	    [data](CollisionShape *destroyed) {
		    auto *field = static_cast<HeightFieldShape *>(destroyed);
		    DestroyHeightFieldShape(&field);
	    },
	    halfWidth + 2.0f * highest, wild);
}

const bool cRegistered = fuzz::registerFamily("meshes", {
                                                            {"create convex mesh shape", 3, createConvexMesh},
                                                            {"create concave mesh shape", 2, createConcaveMesh},
                                                            {"create height field", 2, createHeightField},
                                                        });

} // namespace
