#include "pictures/whole_file.h"

#include <QSaveFile>

#include "numeric/error.h"

namespace terrella {

void WriteWholeFile(const QString& fileName, const QByteArray& bytes) {
    // QSaveFile writes beside the target and renames on commit; a failure discards the
    // temporary file and leaves the target alone.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw Error(QStringLiteral("Cannot create file %1").arg(fileName).toStdString());
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        throw Error("Stream write error");
    }
    if (!file.commit()) throw Error("Stream write error");
}

}  // namespace terrella
