#include "platform/application/Title.h"

#include <QString>

namespace platform {

std::string TitleFromExecutablePath(const std::string& path) {
    QString name = QString::fromStdString(path);
    name = name.mid(name.lastIndexOf(u'/') + 1);
    const qsizetype dot = name.indexOf(u'.');
    if (dot >= 0)
        name.truncate(dot);
    if (name.size() > 1) {
        // The first character may be a surrogate pair; it is left as it is.
        const qsizetype first = name.at(0).isHighSurrogate() && name.size() > 2 ? 2 : 1;
        name = name.left(first) + name.mid(first).toLower();
    }
    return name.toStdString();
}

std::string WithFullStop(const std::string& text) {
    const QString t = QString::fromStdString(text);
    if (!t.isEmpty() && t.back().unicode() > 0x2E)
        return text + ".";
    return text;
}

}  // namespace platform
