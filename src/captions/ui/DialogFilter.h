/*
 * Converts filter strings of alternating descriptions and pattern lists into the form Qt's file
 * dialogs parse.
 */
#pragma once

#include <QString>
#include <QStringList>

#include <string>
#include <string_view>

// Dialog filters are written as "description|patterns|..."; the file dialogs take "description (patterns);;...".
inline std::string qtFilter(std::string_view filter)
{
    QStringList parts = QString::fromUtf8(filter.data(), static_cast<qsizetype>(filter.size())).split('|');
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& description = parts[i];
        QString patterns = parts[i + 1];
        // "MP3文件(*.mp3)" already ends in its pattern and passes unchanged; "*.*" becomes "*", so
        // "所有文件(*.*)" gains " (*)".
        const bool plain = !patterns.contains(';') && patterns != "*.*" &&
                           description.endsWith("(" + patterns + ")");
        patterns.replace(';', ' ').replace("*.*", "*");
        entries << (plain ? description : description + " (" + patterns + ")");
    }
    return entries.join(";;").toStdString();
}
