#include "settings/store.h"

#include <QSettings>
#include <memory>

namespace {

const char *const Organisation = "KORVEL company";
const char *const Application = "Raruz";

std::unique_ptr<QSettings> layer(QSettings::Scope scope)
{
    auto s = std::make_unique<QSettings>(QSettings::IniFormat, scope,
                                         QLatin1String(Organisation),
                                         QLatin1String(Application));
    // A per-user QSettings would otherwise read the machine-wide file too.
    s->setFallbacksEnabled(false);
    return s;
}

bool store(QSettings &s, const QString &name, const QString &value)
{
    s.setValue(name, value);
    s.sync();
    return s.status() == QSettings::NoError;
}

} // namespace

namespace SettingsStore {

Read readString(const QString &name)
{
    for (auto scope : {QSettings::UserScope, QSettings::SystemScope}) {
        const auto s = layer(scope);
        if (!s->contains(name))
            continue;
        const QVariant v = s->value(name);
        if (v.typeId() != QMetaType::QString)
            return {QString(), QStringLiteral("Invalid data type for '%1'").arg(name)};
        return {v.toString(), QString()};
    }
    return {};
}

bool writeString(const QString &name, const QString &value)
{
    if (store(*layer(QSettings::SystemScope), name, value)) {
        // A per-user value would hide the machine-wide one from now on.
        const auto user = layer(QSettings::UserScope);
        if (user->contains(name)) {
            user->remove(name);
            user->sync();
        }
        return true;
    }
    return store(*layer(QSettings::UserScope), name, value);
}

void setFolders(const QString &machineWide, const QString &perUser)
{
    if (!machineWide.isEmpty())
        QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, machineWide);
    if (!perUser.isEmpty())
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, perUser);
}

} // namespace SettingsStore
