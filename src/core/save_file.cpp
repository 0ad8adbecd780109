#include "core/save_file.h"

namespace pk {

namespace {

SaveFileMaker &makerSlot()
{
    static SaveFileMaker maker;
    return maker;
}

} // namespace

std::unique_ptr<QSaveFile> makeSaveFile(const QString &path)
{
    if (const SaveFileMaker &maker = makerSlot())
        return maker(path);
    return std::make_unique<QSaveFile>(path);
}

SaveFileMaker setSaveFileMaker(SaveFileMaker maker)
{
    SaveFileMaker previous = std::move(makerSlot());
    makerSlot() = std::move(maker);
    return previous;
}

} // namespace pk
