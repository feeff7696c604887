#include "platform/core/qt_file_names.h"

#include <QFile>
#include <QFileInfo>

namespace lw {

QString QtFileName(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

std::string NativeFileName(const QString& name) {
    return QFile::encodeName(name).toStdString();
}

std::string ChosenFileName(const QString& chosen, const std::string& initialFile,
                           const std::string& initialFolder) {
    const QFileInfo answer(chosen);
    if (!initialFile.empty() &&
        QFileInfo(QtFileName(initialFile)).absoluteFilePath() == answer.absoluteFilePath())
        return initialFile;
    std::string folder = initialFolder;
    if (folder.empty() && !initialFile.empty()) {
        const size_t slash = initialFile.rfind('/');
        if (slash != std::string::npos) folder = initialFile.substr(0, slash == 0 ? 1 : slash);
    }
    if (!folder.empty() &&
        QFileInfo(QtFileName(folder)).absoluteFilePath() == answer.absolutePath())
        return folder + (folder.back() == '/' ? "" : "/") + NativeFileName(answer.fileName());
    return NativeFileName(chosen);
}

} // namespace lw
