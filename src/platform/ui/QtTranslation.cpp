/*
 * Loads Qt's base catalogue into a translator parented to the application object, which must
 * therefore exist before the call.
 */
#include "platform/ui/QtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

std::string installQtChineseTexts()
{
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load("qtbase_zh_CN", folder)) {
        delete translator;
        return "no qtbase_zh_CN translation in " + folder.toStdString();
    }
    // Qt stores only the pointer, so the translator has to outlive this function.
    QCoreApplication::installTranslator(translator);
    return {};
}
