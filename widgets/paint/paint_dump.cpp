/*
 * Writes a paint list as text that golden tests can compare. The first line gives the picture's
 * size and corner radius, and each command follows in drawing order, so a change in stacking shows
 * as well as a change in place or colour. Numbers go through one rounding helper, which keeps tiny
 * floating point differences out of the text.
 */
#include "widgets/paint/paint_commands.h"

#include "widgets/elements/overloaded.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <variant>

namespace host {
namespace {

std::string number(double value) {
    char buffer[32];
    // Two decimals are kept, so 0.847 prints as 0.85, and %g drops trailing zeros, so 16.00 prints
    // as 16.
    double rounded = std::round(value * 100) / 100;
    // Negative zero compares equal to zero, and the assignment drops its sign: -0.001 rounds to
    // -0, which would otherwise print as "-0" and differ from "0".
    if (rounded == 0) {
        rounded = 0;
    }
    std::snprintf(buffer, sizeof buffer, "%g", rounded);
    return buffer;
}

std::string rect(const Rect& r) {
    return number(r.x) + ',' + number(r.y) + ' ' + number(r.width) + 'x' + number(r.height);
}

std::string colour(const Rgba& c) {
    char buffer[48];
    // Clamping holds each channel to two hex digits. Halves round up: 0.5 * 255 = 127.5 becomes
    // 128, printed as 80. Alpha stays a decimal, so black ink reads #000000/0.85.
    auto byte = [](double v) {
        return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
    };
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X/%s", byte(c.red), byte(c.green),
                  byte(c.blue), number(c.alpha).c_str());
    return buffer;
}

const char* shapeName(views::ShapeKind kind) {
    switch (kind) {
    case views::ShapeKind::circle:
        return "circle";
    case views::ShapeKind::rectangle:
        return "rectangle";
    case views::ShapeKind::roundedRectangle:
        return "roundedRectangle";
    case views::ShapeKind::capsule:
        return "capsule";
    }
    // Reached only by a value outside the four shapes; the switch has no default, so compilers can
    // warn when a new shape is not handled.
    return "?";
}

} // namespace

std::string dumpPaintList(const PaintList& list) {
    std::string out = "paint " + number(list.size.width) + 'x' + number(list.size.height) +
                      " r=" + number(list.cornerRadius) + '\n';
    for (const PaintCommand& command : list.commands) {
        std::visit(views::Overloaded{
                       [&](const FillShape& fill) {
                           out +=
                               "fill " + std::string(shapeName(fill.kind)) + ' ' + rect(fill.rect);
                           // Other shapes leave the radius out, so a value set on a circle or
                           // capsule does not show in the dump. A plain white fill reads "fill
                           // rectangle 0,0 100x50 #FFFFFF/1".
                           if (fill.kind == views::ShapeKind::roundedRectangle) {
                               out += " r=" + number(fill.cornerRadius);
                           }
                           out += ' ' + colour(fill.colour);
                       },
                       [&](const StrokeShape& stroke) {
                           out += "stroke " + std::string(shapeName(stroke.kind)) + ' ' +
                                  rect(stroke.rect);
                           if (stroke.kind == views::ShapeKind::roundedRectangle) {
                               out += " r=" + number(stroke.cornerRadius);
                           }
                           out += " w=" + number(stroke.lineWidth) + ' ' + colour(stroke.colour);
                       },
                       [&](const DrawText& text) {
                           // The frame, font size, weight and colour are written; the wrap width
                           // is not, so lists differing only in that give the same text.
                           out += "text \"" + text.style.text + "\" " + rect(text.frame) + ' ' +
                                  number(text.style.font.size) + '/' +
                                  std::string(views::fontWeightName(text.style.font.weight)) + ' ' +
                                  colour(text.colour);
                       },
                   },
                   command);
        // Ends the last command's line too, so the dump always finishes with a line break.
        out += '\n';
    }
    return out;
}

} // namespace host
