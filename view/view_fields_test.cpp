// The list of the view state's fields covers TDraw3D.
#include "view/view_fields.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace terrella {
namespace {

TEST(ViewFields, EveryFieldOfTheViewStateIsListedOnce) {
    std::size_t listed = 0;
    std::set<std::string> names;
    std::set<std::ptrdiff_t> offsets;
    TDraw3D view;
    ForEachViewField([&](const ViewField& field, auto member) {
        listed += sizeof(view.*member);
        names.insert(field.name);
        offsets.insert(reinterpret_cast<const char*>(&(view.*member)) - reinterpret_cast<const char*>(&view));
    });
    EXPECT_EQ(names.size(), std::size(kViewFields)) << "a name listed twice";
    EXPECT_EQ(offsets.size(), std::size(kViewFields)) << "a member listed twice";
    // What the list leaves out is the picture and the padding after the three colour bytes:
    // less than one double. A field added to TDraw3D but not to the list leaves more.
    const std::size_t unlisted = sizeof(TDraw3D) - sizeof(Picture) - listed;
    EXPECT_LT(unlisted, sizeof(double)) << unlisted << " bytes of TDraw3D are in no field of the list";
}

TEST(ViewFields, CopyAndCompareTouchOnlyTheirRole) {
    TDraw3D from, to;
    from.SX = 3;
    from.Eye = {1, 2, 3};
    from.X1 = 7;
    from.P = {4, 5, 6};
    EXPECT_FALSE(SameFields(FieldRole::SetUp, from, to));
    CopyFields(FieldRole::SetUp, from, to);
    EXPECT_TRUE(SameFields(FieldRole::SetUp, from, to));
    EXPECT_EQ(to.Eye, from.Eye);
    EXPECT_EQ(to.X1, 0) << "a parameter copied with the set-up";
    EXPECT_EQ(to.P, TVector{}) << "the current point copied with the set-up";
    to.OY = -0.0;  // the same number, other bits
    EXPECT_FALSE(SameFields(FieldRole::SetUp, from, to));
}

}  // namespace
}  // namespace terrella
