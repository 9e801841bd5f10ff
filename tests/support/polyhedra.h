#pragma once

// Polygon data of two convex polyhedra, laid out as a caller lays out its buffers: float vertices packed, 32-bit
// indices, and each face as (vertex count, index base), in the order of the PolygonFace record. Faces wind
// counter-clockwise seen from outside.

#include <cstdint>

namespace polyhedra {

// The cube from (-1, -1, -1) to (1, 1, 1), faces in the order +z, +x, -z, -x, -y, +y.
constexpr float cCubeVertices[8][3] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                       {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
constexpr uint32_t cCubeIndices[24] = {4, 5, 6, 7, 1, 2, 6, 5, 0, 3, 2, 1, 0, 4, 7, 3, 0, 1, 5, 4, 3, 7, 6, 2};
constexpr uint32_t cCubeFaces[6][2] = {{4, 0}, {4, 4}, {4, 8}, {4, 12}, {4, 16}, {4, 20}};

// An irregular tetrahedron.
constexpr float cTetrahedronVertices[4][3] = {{0.1f, 0.2f, 0.3f}, {1.7f, 0.1f, -0.2f}, {0.4f, 1.9f, 0.05f}, {0.3f, 0.4f, 1.3f}};
constexpr uint32_t cTetrahedronIndices[12] = {0, 2, 1, 0, 1, 3, 1, 2, 3, 0, 3, 2};
constexpr uint32_t cTetrahedronFaces[4][2] = {{3, 0}, {3, 3}, {3, 6}, {3, 9}};

} // namespace polyhedra
