#pragma once
// The fields of the view state, listed once with their names. Three readers walk this
// list: the fast sweep, to see whether a nested pass changed anything it set up; the
// differential test, to compare two passes field by field; terrella-render's state file.
// A field added to TDraw3D and here reaches all three.
#include <cstdint>
#include <cstring>
#include <variant>

#include "view/draw3d.h"

namespace terrella {

enum class FieldRole {
    Parameter,  // read from the panel (Y2 derived there); the pass turns it into set-up fields
    SetUp,      // fixed before the sweep and read by it: the sweep limits and what the pass derives
    Current,    // the texel being drawn, rewritten for every texel
};

struct ViewField {
    const char* name;
    std::variant<std::uint8_t TDraw3D::*, double TDraw3D::*, TVector TDraw3D::*, TPoint2D TDraw3D::*> member;
    FieldRole role;
    bool inStateFile;  // written by terrella-render --state
};

// Every field but the picture, in the order in which the state file writes its fields,
// then the others.
inline constexpr ViewField kViewFields[] = {
    {"X1", &TDraw3D::X1, FieldRole::Parameter, true},
    {"X2", &TDraw3D::X2, FieldRole::Parameter, true},
    {"Y1", &TDraw3D::Y1, FieldRole::Parameter, true},
    {"Y2", &TDraw3D::Y2, FieldRole::Parameter, true},
    {"SX", &TDraw3D::SX, FieldRole::SetUp, true},
    {"SY", &TDraw3D::SY, FieldRole::SetUp, true},
    {"OX", &TDraw3D::OX, FieldRole::SetUp, true},
    {"OY", &TDraw3D::OY, FieldRole::SetUp, true},
    {"Eye", &TDraw3D::Eye, FieldRole::SetUp, true},
    {"Normal", &TDraw3D::Normal, FieldRole::SetUp, true},
    {"Light", &TDraw3D::Light, FieldRole::SetUp, true},
    {"AxisX", &TDraw3D::AxisX, FieldRole::SetUp, true},
    {"AxisY", &TDraw3D::AxisY, FieldRole::SetUp, true},
    {"AxisZ", &TDraw3D::AxisZ, FieldRole::SetUp, true},
    {"PhiStep", &TDraw3D::PhiStep, FieldRole::SetUp, true},
    {"ThetaStep", &TDraw3D::ThetaStep, FieldRole::SetUp, true},
    {"AlfaView", &TDraw3D::AlfaView, FieldRole::Parameter, false},
    {"BetaView", &TDraw3D::BetaView, FieldRole::Parameter, false},
    {"D", &TDraw3D::D, FieldRole::Parameter, false},
    {"AlfaLight", &TDraw3D::AlfaLight, FieldRole::Parameter, false},
    {"BetaLight", &TDraw3D::BetaLight, FieldRole::Parameter, false},
    {"PhiStart", &TDraw3D::PhiStart, FieldRole::SetUp, false},
    {"PhiEnd", &TDraw3D::PhiEnd, FieldRole::SetUp, false},
    {"ThetaStart", &TDraw3D::ThetaStart, FieldRole::SetUp, false},
    {"ThetaEnd", &TDraw3D::ThetaEnd, FieldRole::SetUp, false},
    {"Red", &TDraw3D::Red, FieldRole::Current, false},
    {"Green", &TDraw3D::Green, FieldRole::Current, false},
    {"Blue", &TDraw3D::Blue, FieldRole::Current, false},
    {"P", &TDraw3D::P, FieldRole::Current, false},
    {"Phi", &TDraw3D::Phi, FieldRole::Current, false},
    {"Theta", &TDraw3D::Theta, FieldRole::Current, false},
};

// Calls visit(field, member) for every field of the list; `member` points to a member of
// TDraw3D of the field's own type.
template <class Visit>
void ForEachViewField(Visit&& visit) {
    for (const ViewField& field : kViewFields) std::visit([&](auto member) { visit(field, member); }, field.member);
}

// Whether a field holds the same bits in both views (a NaN equals itself, 0 differs from −0).
inline bool SameBits(const ViewField& field, const TDraw3D& a, const TDraw3D& b) {
    return std::visit([&](auto member) { return std::memcmp(&(a.*member), &(b.*member), sizeof(a.*member)) == 0; },
                      field.member);
}

// Copies the fields of one role from one view into another; the pictures stay as they are.
inline void CopyFields(FieldRole role, const TDraw3D& from, TDraw3D& to) {
    ForEachViewField([&](const ViewField& field, auto member) {
        if (field.role == role) to.*member = from.*member;
    });
}

// Whether the fields of one role hold the same bits in both views.
inline bool SameFields(FieldRole role, const TDraw3D& a, const TDraw3D& b) {
    for (const ViewField& field : kViewFields)
        if (field.role == role && !SameBits(field, a, b)) return false;
    return true;
}

}  // namespace terrella
