#include "windows/form_font.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>

namespace terrella {

QString FormFontFamily() {
    // Registered once, from the program's own resources (fonts/ in the source tree).
    static const QString family = [] {
        const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/LiberationSans-Regular.ttf"));
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        // Only a broken build lacks it; the tests check the face that is really used.
        return families.isEmpty() ? QStringLiteral("Liberation Sans") : families.front();
    }();
    return family;
}

QFont FormFont(int lineHeight) {
    QFont font(FormFontFamily());
    font.setStyleHint(QFont::SansSerif);
    int size = lineHeight;
    font.setPixelSize(size);
    while (size > 1 && QFontMetrics(font).height() > lineHeight) font.setPixelSize(--size);
    return font;
}

}  // namespace terrella
