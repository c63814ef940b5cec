#include "platform/scanner/SaneScanner.h"

#include <QMetaObject>
#include <QPointer>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>
#include <sane/sane.h>
#include <sane/saneopts.h>

#include "platform/scanner/ScannerLibraries.h"

namespace scanner {
namespace {

// SANE is not thread-safe: one lock around every call but the sane_cancel of
// a CancelPoint, which the standard allows beside a read.
std::mutex& saneLock() {
    static std::mutex lock;
    return lock;
}
int g_sessions = 0;
SANE_Status g_initStatus = SANE_STATUS_GOOD;

QString statusText(SANE_Status status) {
    return QString::fromLocal8Bit(saneapi::strstatus(status));
}

// The n-th sample of a row as 0..255. Depth 1: a set bit is black in gray
// pictures and full strength in colour ones.
int sample(const uchar* row, int index, int depth, bool gray) {
    if (depth == 8)
        return row[index];
    if (depth == 16) {
        quint16 value;
        std::memcpy(&value, row + 2 * index, 2); // the machine's own byte order
        return value >> 8;
    }
    const bool set = row[index / 8] & (0x80 >> (index % 8));
    return gray ? (set ? 0 : 255) : (set ? 255 : 0);
}

struct Frame {
    SANE_Parameters parameters{};
    QByteArray data;
    int lines() const {
        return parameters.bytes_per_line > 0 ? int(data.size() / parameters.bytes_per_line) : 0;
    }
};

QImage grayImage(const Frame& frame) {
    const int width = frame.parameters.pixels_per_line, height = frame.lines();
    QImage image(width, height, QImage::Format_Grayscale8);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const uchar*>(frame.data.constData()) +
                          qsizetype(y) * frame.parameters.bytes_per_line;
        uchar* out = image.scanLine(y);
        for (int x = 0; x < width; ++x)
            out[x] = uchar(sample(row, x, frame.parameters.depth, true));
    }
    return image;
}

QImage rgbImage(const Frame& frame) {
    const int width = frame.parameters.pixels_per_line, height = frame.lines();
    QImage image(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const uchar*>(frame.data.constData()) +
                          qsizetype(y) * frame.parameters.bytes_per_line;
        uchar* out = image.scanLine(y);
        for (int i = 0; i < width * 3; ++i)
            out[i] = uchar(sample(row, i, frame.parameters.depth, false));
    }
    return image;
}

// Red, green and blue frames of a three-pass scanner joined into one picture.
QImage joinedImage(const QList<Frame>& frames) {
    const Frame* channel[3] = {nullptr, nullptr, nullptr};
    for (const Frame& f : frames) {
        if (f.parameters.format == SANE_FRAME_RED)
            channel[0] = &f;
        else if (f.parameters.format == SANE_FRAME_GREEN)
            channel[1] = &f;
        else if (f.parameters.format == SANE_FRAME_BLUE)
            channel[2] = &f;
    }
    if (!channel[0] || !channel[1] || !channel[2])
        return {};
    const int width = channel[0]->parameters.pixels_per_line;
    int height = channel[0]->lines();
    for (const Frame* f : channel)
        height = std::min(height, f->lines());
    QImage image(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y) {
        uchar* out = image.scanLine(y);
        for (int c = 0; c < 3; ++c) {
            const auto* row = reinterpret_cast<const uchar*>(channel[c]->data.constData()) +
                              qsizetype(y) * channel[c]->parameters.bytes_per_line;
            for (int x = 0; x < width; ++x)
                out[x * 3 + c] = uchar(sample(row, x, channel[c]->parameters.depth, false));
        }
    }
    return image;
}

int findOption(SANE_Handle handle, const char* name) {
    SANE_Int count = 0;
    if (saneapi::control_option(handle, 0, SANE_ACTION_GET_VALUE, &count, nullptr) != SANE_STATUS_GOOD)
        return -1;
    for (int i = 1; i < count; ++i) {
        const SANE_Option_Descriptor* option = saneapi::get_option_descriptor(handle, i);
        if (option && option->name && std::strcmp(option->name, name) == 0)
            return i;
    }
    return -1;
}

// Chooses the flatbed or the feeder by the names the device gives its sources.
void chooseSource(SANE_Handle handle, Source source) {
    if (source == Source::Default)
        return;
    const int index = findOption(handle, SANE_NAME_SCAN_SOURCE);
    if (index < 0)
        return;
    const SANE_Option_Descriptor* option = saneapi::get_option_descriptor(handle, index);
    if (!option || option->type != SANE_TYPE_STRING ||
        option->constraint_type != SANE_CONSTRAINT_STRING_LIST || !SANE_OPTION_IS_SETTABLE(option->cap))
        return;
    const QStringList words = source == Source::Feeder
                                  ? QStringList{QStringLiteral("adf"), QStringLiteral("feeder")}
                                  : QStringList{QStringLiteral("flatbed"), QStringLiteral("normal")};
    for (const SANE_String_Const* value = option->constraint.string_list; value && *value; ++value) {
        const QString name = QString::fromLocal8Bit(*value).toLower();
        for (const QString& word : words) {
            if (!name.contains(word))
                continue;
            QByteArray buffer(std::max<int>(option->size, int(std::strlen(*value)) + 1), '\0');
            std::memcpy(buffer.data(), *value, std::strlen(*value));
            saneapi::control_option(handle, index, SANE_ACTION_SET_VALUE, buffer.data(), nullptr);
            return;
        }
    }
}

// Dots per inch of the scan, 0 when the device does not tell.
double resolution(SANE_Handle handle) {
    const int index = findOption(handle, SANE_NAME_SCAN_RESOLUTION);
    if (index < 0)
        return 0;
    const SANE_Option_Descriptor* option = saneapi::get_option_descriptor(handle, index);
    SANE_Word value = 0;
    if (!option || option->size < SANE_Int(sizeof(SANE_Word)) ||
        saneapi::control_option(handle, index, SANE_ACTION_GET_VALUE, &value, nullptr) != SANE_STATUS_GOOD)
        return 0;
    if (option->type == SANE_TYPE_FIXED)
        return SANE_UNFIX(value);
    return option->type == SANE_TYPE_INT ? double(value) : 0;
}

// A backend that runs its reader on a thread of its own may end that thread
// by cancelling it as soon as a read hands over a page's last byte (SANE's
// own test backend does), and a thread cancelled while it frees its buffer
// leaves the heap locked: the program hangs or its heap breaks. The last byte
// is therefore read a moment after the rest, when the reader has ended by
// itself; the pause costs nothing beside a page's scan.
constexpr std::chrono::milliseconds kReaderEndPause{50};
// For the same reason a scan is stopped only while its reader still has more
// to write than it can have written ahead of the reads (a pipe and a buffer):
// a stop nearer the end lets the page come in and drops it.
constexpr qint64 kReaderLead = 256 * 1024;

// One page: every frame until the last one. Cancelled, failed or the feeder
// empty (SANE_STATUS_NO_DOCS) end it without a picture.
SANE_Status readPage(SANE_Handle handle, QImage* page, CancelPoint* cancel) {
    QList<Frame> frames;
    for (;;) {
        SANE_Status status = saneapi::start(handle);
        if (status != SANE_STATUS_GOOD)
            return status;
        Frame frame;
        status = saneapi::get_parameters(handle, &frame.parameters);
        if (status != SANE_STATUS_GOOD)
            return status;
        // Unknown for a hand scanner (lines -1).
        const qint64 total = frame.parameters.lines > 0 && frame.parameters.bytes_per_line > 0
                                 ? qint64(frame.parameters.lines) * frame.parameters.bytes_per_line
                                 : -1;
        if (total > 0)
            frame.data.reserve(qsizetype(total));
        QByteArray buffer(64 * 1024, '\0');
        for (;;) {
            const qint64 got = frame.data.size();
            SANE_Int wanted = SANE_Int(buffer.size());
            if (total > 0 && got < total - 1)
                wanted = SANE_Int(std::min<qint64>(wanted, total - 1 - got));
            else if (total > 0 && got == total - 1)
                std::this_thread::sleep_for(kReaderEndPause);
            // A stop reaches the device after the reader's first data (its
            // set-up done) and before the page's last part.
            const bool stoppable = got > 0 && (total < 0 || total - got > kReaderLead);
            if (cancel && !cancel->enterRead(handle, stoppable))
                return SANE_STATUS_CANCELLED;
            SANE_Int length = 0;
            status = saneapi::read(handle, reinterpret_cast<SANE_Byte*>(buffer.data()), wanted, &length);
            if (cancel)
                cancel->leaveRead();
            if (status == SANE_STATUS_EOF)
                break;
            if (status != SANE_STATUS_GOOD)
                return status;
            frame.data.append(buffer.constData(), length);
        }
        const bool last = frame.parameters.last_frame;
        frames << frame;
        if (last)
            break;
    }
    const Frame& first = frames.first();
    if (first.parameters.format == SANE_FRAME_GRAY)
        *page = grayImage(first);
    else if (first.parameters.format == SANE_FRAME_RGB)
        *page = rgbImage(first);
    else
        *page = joinedImage(frames);
    return page->isNull() ? SANE_STATUS_INVAL : SANE_STATUS_GOOD;
}

} // namespace

QString Device::label() const {
    QString text = (vendor + QLatin1Char(' ') + model).trimmed();
    return text.isEmpty() ? name : text + QStringLiteral(" (") + name + QLatin1Char(')');
}

Session::Session() {
    std::lock_guard<std::mutex> lock(saneLock());
    if (g_sessions++ == 0) {
        SANE_Int version = 0;
        g_initStatus = saneapi::init(&version, nullptr);
    }
    m_ok = g_initStatus == SANE_STATUS_GOOD;
    if (!m_ok)
        m_error = statusText(g_initStatus);
}

Session::~Session() {
    std::lock_guard<std::mutex> lock(saneLock());
    if (--g_sessions == 0 && g_initStatus == SANE_STATUS_GOOD)
        saneapi::exit();
}

QList<Device> Session::devices(QString* error) const {
    QList<Device> found;
    if (!m_ok) {
        if (error)
            *error = m_error;
        return found;
    }
    std::lock_guard<std::mutex> lock(saneLock());
    const SANE_Device** list = nullptr;
    const SANE_Status status = saneapi::get_devices(&list, SANE_FALSE);
    if (status != SANE_STATUS_GOOD) {
        if (error)
            *error = statusText(status);
        return found;
    }
    for (int i = 0; list && list[i]; ++i)
        found << Device{QString::fromLocal8Bit(list[i]->name), QString::fromLocal8Bit(list[i]->vendor),
                        QString::fromLocal8Bit(list[i]->model), QString::fromLocal8Bit(list[i]->type)};
    return found;
}

void CancelPoint::request() {
    m_requested = true;
    // Under the lock the read cannot end and its handle cannot close meanwhile.
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_reading)
        saneapi::cancel(static_cast<SANE_Handle>(m_reading));
}

bool CancelPoint::enterRead(void* handle, bool stoppable) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (!stoppable) {
        m_reading = nullptr;
        return true;
    }
    if (m_requested.load())
        return false;
    m_reading = handle;
    return true;
}

void CancelPoint::leaveRead() {
    std::lock_guard<std::mutex> lock(m_lock);
    m_reading = nullptr;
}

Acquisition acquire(const QString& device, Source source, CancelPoint* cancel) {
    Acquisition result;
    Session session;
    if (!session.ok()) {
        result.error = session.error();
        return result;
    }
    std::lock_guard<std::mutex> lock(saneLock());
    SANE_Handle handle = nullptr;
    SANE_Status status = saneapi::open(device.toLocal8Bit().constData(), &handle);
    if (status != SANE_STATUS_GOOD) {
        result.error = statusText(status);
        return result;
    }
    chooseSource(handle, source);
    const double dpi = resolution(handle);
    for (;;) {
        if (cancel && cancel->requested()) {
            status = SANE_STATUS_CANCELLED;
            break;
        }
        QImage page;
        status = readPage(handle, &page, cancel);
        if (status != SANE_STATUS_GOOD)
            break;
        if (dpi > 0) {
            page.setDotsPerMeterX(qRound(dpi / 0.0254));
            page.setDotsPerMeterY(qRound(dpi / 0.0254));
        }
        result.pages << page;
        if (source != Source::Feeder)
            break;
    }
    // A stop asked for while the page's last part came in still counts.
    if (cancel && cancel->requested() && (status == SANE_STATUS_GOOD || status == SANE_STATUS_NO_DOCS))
        status = SANE_STATUS_CANCELLED;
    saneapi::cancel(handle);
    saneapi::close(handle);
    // An empty feeder after at least one page is the normal end of a feeder scan.
    if (status == SANE_STATUS_GOOD || (status == SANE_STATUS_NO_DOCS && !result.pages.isEmpty())) {
        result.outcome = Outcome::Scanned;
    } else if (status == SANE_STATUS_CANCELLED) {
        result.outcome = Outcome::Cancelled;
        result.pages.clear();
    } else {
        result.outcome = Outcome::Failed;
        result.error = statusText(status);
        result.pages.clear();
    }
    return result;
}

Acquirer::Acquirer(QObject* parent) : QObject(parent) {
    qRegisterMetaType<scanner::Acquisition>();
}

Acquirer::~Acquirer() {
    m_cancel.request();
    if (m_thread.joinable())
        m_thread.join();
}

bool Acquirer::start(const QString& device, Source source) {
    if (m_busy.exchange(true))
        return false;
    if (m_thread.joinable())
        m_thread.join();
    m_cancel.reset();
    m_thread = std::thread(&Acquirer::run, this, device, source);
    return true;
}

void Acquirer::cancel() {
    m_cancel.request();
}

void Acquirer::run(QString device, Source source) {
    Acquisition result = acquire(device, source, &m_cancel);
    QPointer<Acquirer> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, result] {
            if (!self)
                return;
            self->m_busy = false;
            Q_EMIT self->finished(result);
        },
        Qt::QueuedConnection);
}

} // namespace scanner
