#pragma once

#include <QLoggingCategory>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>

// Keeps the warnings and information lines of one log category, from whichever thread they come, for as long as it
// lives; every other message goes on to the handler that was in place before. One at a time. Information lines
// reach it only where the category's rules let them through.
class LogCapture
{
public:
    explicit LogCapture(const char *category) : category_(category)
    {
        current_ = this;
        previous_ = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture()
    {
        qInstallMessageHandler(previous_);
        current_ = nullptr;
    }
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    // The warnings, or the information lines, that contain text.
    QStringList warnings(const QString &text = {}) const
    {
        QMutexLocker lock(&mutex_);
        return warnings_.filter(text);
    }
    QStringList infos(const QString &text = {}) const
    {
        QMutexLocker lock(&mutex_);
        return infos_.filter(text);
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        LogCapture *self = current_;
        if (self && (type == QtWarningMsg || type == QtInfoMsg) && context.category &&
            qstrcmp(context.category, self->category_) == 0) {
            QMutexLocker lock(&self->mutex_);
            (type == QtWarningMsg ? self->warnings_ : self->infos_) << text;
            return;
        }
        if (self && self->previous_)
            self->previous_(type, context, text);
    }

    static inline LogCapture *current_ = nullptr;
    const char *category_;
    QtMessageHandler previous_ = nullptr;
    mutable QMutex mutex_;
    QStringList warnings_;
    QStringList infos_;
};
