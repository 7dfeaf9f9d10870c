// The table of parameters covers ParameterTexts and ViewParameters, and each row joins a
// text, a number and a field of the view state that are one and the same parameter.
#include "view/parameter_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "view/view_fields.h"

namespace terrella {
namespace {

TEST(ParameterTable, ListsEveryParameterOnceUnderTheViewStatesName) {
    std::set<std::string> names, options;
    for (const Parameter& p : kParameters) {
        names.insert(p.name);
        options.insert(p.option);
        for (const Parameter& q : kParameters) {
            if (&q == &p) continue;
            EXPECT_NE(p.text, q.text) << p.name << " and " << q.name << " share a text";
            EXPECT_NE(p.value, q.value) << p.name << " and " << q.name << " share a number";
        }
        // The row's name is the one the view state's own list gives its field.
        std::string fieldName;
        ForEachViewField([&](const ViewField& field, auto member) {
            if constexpr (std::is_same_v<decltype(member), double TDraw3D::*>)
                if (member == p.field) fieldName = field.name;
        });
        EXPECT_EQ(fieldName, p.name) << "the row " << p.name << " stores into another field";
        EXPECT_EQ(std::string(p.option).substr(0, 2), "--") << p.name;
    }
    EXPECT_EQ(names.size(), kParameterCount) << "a name listed twice";
    EXPECT_EQ(options.size(), kParameterCount) << "an option listed twice";
    // A member added to either struct but not to the table makes it larger than the table.
    EXPECT_EQ(sizeof(ParameterTexts), kParameterCount * sizeof(std::string));
    EXPECT_EQ(sizeof(ViewParameters), kParameterCount * sizeof(double));
}

// A text and a number given through the same row reach the same field, as the same number.
TEST(ParameterTable, TextAndNumberOfARowReachItsField) {
    for (const Parameter& p : kParameters) {
        ParameterTexts texts;
        ViewParameters values;
        texts.*p.text = "0.375";
        values.*p.value = 0.375;
        TDraw3D fromTexts, fromValues;
        fromTexts.InitPicture(8, 6);  // its proportions give Y2
        fromValues.InitPicture(8, 6);
        ReadParameters(fromTexts, texts);
        ReadParameters(fromValues, values);
        EXPECT_EQ(fromTexts.*p.field, 0.375) << p.name;
        EXPECT_EQ(fromValues.*p.field, 0.375) << p.name;
        for (const ViewField& field : kViewFields) {
            if (field.role != FieldRole::Parameter) continue;
            EXPECT_TRUE(SameBits(field, fromTexts, fromValues)) << p.name << " moved " << field.name;
        }
    }
}

// The defaults of both structs are the table's texts, read as the panel reads them.
TEST(ParameterTable, DefaultsAreTheTablesTexts) {
    const ParameterTexts texts;
    const ViewParameters values;
    for (const Parameter& p : kParameters) {
        EXPECT_EQ(texts.*p.text, p.defaultText) << p.name;
        EXPECT_EQ(values.*p.value, std::stod(p.defaultText)) << p.name;
    }
    EXPECT_EQ(&ParameterNamed("D"), &kParameters[5]);
    EXPECT_EQ(IndexOf(ParameterNamed("BetaLight")), kParameterCount - 1);
}

}  // namespace
}  // namespace terrella
