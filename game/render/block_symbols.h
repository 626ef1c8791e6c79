// The colour aid's symbols: one flat shape per block colour, lying on the block's top face.
#pragma once

#include "data/assets.h"

namespace crv {

/// A corner of a symbol's triangles, in the mesh's units about the top face's centre; +y is
/// up the playfield while the block is unturned.
struct SymbolCorner {
    float x;
    float y;
};

constexpr int symbolCount = 6; // one per cell colour 1..6
/// The target, a ring of 12 segments about a dot, takes the most: 26 triangles.
constexpr int symbolCornerMax = 78;

/// A symbol as a list of triangles, counter-clockwise seen from above the face.
struct SymbolShape {
    int cornerCount;
    SymbolCorner corners[symbolCornerMax];
};

/// Symbols lie this far above the top face, in mesh units: clear of it in the depth test at
/// every swing, too little to be seen as a gap.
constexpr float symbolLift = 0.01f;

/// The unlit colour of a symbol on a top face of colour `face`, on a cell whose own colour
/// is `own` (they differ while the cell flashes or fades): a dark shade of the face, or on a
/// dark face of a dark colour a light one, as bright as the face so that it fades with it.
Color symbolColor(Color face, Color own);

/// The shape of cell colour `symbol` (1..6: four dots, bars, target, cross, diamond, grid);
/// none (nullptr) for any other value.
const SymbolShape* symbolShape(int symbol);

} // namespace crv
