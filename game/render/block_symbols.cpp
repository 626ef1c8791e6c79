// The colour aid's symbols: one flat shape per block colour, lying on the block's top face.
#include "game/render/block_symbols.h"

#include <algorithm>

namespace crv {

namespace {

// The top face is 2 x 0.538 wide, about 12 pixels in a 640 x 480 window: the shapes keep a
// margin of a pixel or so, and their strokes are about 2 pixels wide. Each repeats the motif
// of its colour's block texture, so "High" and "Low" tell the same.
constexpr float reach = 0.42f;  // from the centre to a shape's outer edge
constexpr float stroke = 0.16f; // the width of a ring or a bar
constexpr int circleCorners = 12;

/// The unit circle at every 30 degrees; every third corner makes a diamond.
constexpr float sin30 = 0.5f;
constexpr float sin60 = 0.8660254f;
constexpr SymbolCorner circle[circleCorners] = {
    {1.0f, 0.0f},     {sin60, sin30},  {sin30, sin60},  {0.0f, 1.0f},
    {-sin30, sin60},  {-sin60, sin30}, {-1.0f, 0.0f},   {-sin60, -sin30},
    {-sin30, -sin60}, {0.0f, -1.0f},   {sin30, -sin60}, {sin60, -sin30},
};

constexpr void addTriangle(SymbolShape& shape, SymbolCorner a, SymbolCorner b, SymbolCorner c) {
    shape.corners[shape.cornerCount++] = a;
    shape.corners[shape.cornerCount++] = b;
    shape.corners[shape.cornerCount++] = c;
}

/// An upright rectangle from its lower left to its upper right corner.
constexpr void addRectangle(SymbolShape& shape, float left, float bottom, float right, float top) {
    addTriangle(shape, {left, bottom}, {right, bottom}, {right, top});
    addTriangle(shape, {left, bottom}, {right, top}, {left, top});
}

/// A square of this half width about (x, y).
constexpr void addSquare(SymbolShape& shape, float x, float y, float half) {
    addRectangle(shape, x - half, y - half, x + half, y + half);
}

/// The band between two polygons on the circle's corners, every `step`th of them.
constexpr void addBand(SymbolShape& shape, int step, float outer, float inner) {
    for (int i = 0; i < circleCorners; i += step) {
        const SymbolCorner a = circle[i];
        const SymbolCorner b = circle[(i + step) % circleCorners];
        const SymbolCorner innerA{a.x * inner, a.y * inner};
        const SymbolCorner innerB{b.x * inner, b.y * inner};
        addTriangle(shape, innerA, {a.x * outer, a.y * outer}, {b.x * outer, b.y * outer});
        addTriangle(shape, innerA, {b.x * outer, b.y * outer}, innerB);
    }
}

/// The polygon on every `step`th corner of the circle, filled.
constexpr void addDisc(SymbolShape& shape, int step, float radius) {
    for (int i = 0; i < circleCorners; i += step) {
        const SymbolCorner a = circle[i];
        const SymbolCorner b = circle[(i + step) % circleCorners];
        addTriangle(shape, {0.0f, 0.0f}, {a.x * radius, a.y * radius},
                    {b.x * radius, b.y * radius});
    }
}

/// Four dots in a square, as the blue texture's rows of dots.
constexpr SymbolShape dots() {
    SymbolShape shape{};
    const float half = 0.13f; // three pixels a dot at 640 x 480
    const float at = reach - half;
    for (const float x : {-at, at}) {
        for (const float y : {-at, at}) {
            addSquare(shape, x, y, half);
        }
    }
    return shape;
}

/// Three upright bars, as the yellow texture's stripes.
constexpr SymbolShape bars() {
    SymbolShape shape{};
    for (const float x : {-2.0f * stroke, 0.0f, 2.0f * stroke}) {
        addRectangle(shape, x - stroke / 2.0f, -reach, x + stroke / 2.0f, reach);
    }
    return shape;
}

/// A ring about a dot, as the green texture's target.
constexpr SymbolShape target() {
    SymbolShape shape{};
    addBand(shape, 1, reach, reach - stroke);
    addSquare(shape, 0.0f, 0.0f, 0.09f);
    return shape;
}

constexpr SymbolShape cross() {
    SymbolShape shape{};
    const float half = 0.11f;
    addRectangle(shape, -reach, -half, reach, half);
    addRectangle(shape, -half, half, half, reach);
    addRectangle(shape, -half, -reach, half, -half);
    return shape;
}

/// A diamond's outline about a dot, as the cyan texture's.
constexpr SymbolShape diamond() {
    SymbolShape shape{};
    const float tip = 0.46f;
    addBand(shape, 3, tip, tip - 1.5f * stroke); // a diamond's band is narrower than it is deep
    addDisc(shape, 3, 0.1f);
    return shape;
}

/// Two bars each way, as the red texture's grid.
constexpr SymbolShape grid() {
    SymbolShape shape{};
    const float half = stroke / 2.0f;
    const float at = 0.17f;
    for (const float offset : {-at, at}) {
        addRectangle(shape, -reach, offset - half, reach, offset + half);
        addRectangle(shape, offset - half, -reach, offset + half, reach);
    }
    return shape;
}

// Built while compiling: a shape too large for its table does not compile.
constexpr SymbolShape shapes[symbolCount] = {dots(), bars(), target(), cross(), diamond(), grid()};

// The light lifts a top face's colour about this much at its centre: its diffuse 2.5 at the
// frame's direction, and the ambient.
constexpr float topLift = 2.24f;
// Below this relative luminance of the lit top, a light symbol stands out more than a dark one.
constexpr float darkFaceLuminance = 0.12f;
constexpr float darkShade = 0.25f; // a dark symbol: the face colour times this
constexpr float lightMix = 0.6f;   // a light symbol: the lit face colour this far towards white

float lifted(float component) {
    return std::min(1.0f, component * topLift);
}

float litLuminance(Color color) {
    // Squares stand in for the sRGB curve: near enough to choose between two shades.
    const float red = lifted(color.red);
    const float green = lifted(color.green);
    const float blue = lifted(color.blue);
    return 0.2126f * red * red + 0.7152f * green * green + 0.0722f * blue * blue;
}

} // namespace

Color symbolColor(Color face, Color own) {
    if (litLuminance(own) >= darkFaceLuminance || litLuminance(face) >= darkFaceLuminance) {
        return {face.red * darkShade, face.green * darkShade, face.blue * darkShade};
    }
    const float red = lifted(face.red);
    const float green = lifted(face.green);
    const float blue = lifted(face.blue);
    const float brightness = std::max({red, green, blue});
    return {(red + (1.0f - red) * lightMix) * brightness,
            (green + (1.0f - green) * lightMix) * brightness,
            (blue + (1.0f - blue) * lightMix) * brightness};
}

const SymbolShape* symbolShape(int symbol) {
    return symbol >= 1 && symbol <= symbolCount ? &shapes[symbol - 1] : nullptr;
}

} // namespace crv
