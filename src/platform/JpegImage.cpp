#include "JpegImage.h"

#include <QFile>

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace {

// libjpeg's error manager extended with the place to jump back to: its default error_exit
// would end the process.
struct ErrorManager
{
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

[[noreturn]] void jumpBack(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorManager *>(info->err)->jump, 1);
}

// Warnings (level -1) report corrupt or missing data, such as a file cut short; other messages
// are traces and stay silent.
void onMessage(j_common_ptr info, int level)
{
    if (level < 0)
        jumpBack(info);
}

void silence(j_common_ptr) {}

// libjpeg's output length for a length scaled by eighths, rounded up as it rounds.
qint64 scaledLength(JDIMENSION length, unsigned int eighths)
{
    return (qint64(length) * eighths + 7) / 8;
}

// The smallest of an eighth, a quarter, a half and the whole of the full size whose decode still
// covers the shown size: the picture needs no more pixels than it shows. Other eighths are left
// out, as libjpeg decodes them through slower transforms than the whole picture.
unsigned int eighthsFor(const jpeg_decompress_struct &info, QSize shownSize)
{
    if (!shownSize.isValid())
        return 8;
    unsigned int eighths = 1;
    while (eighths < 8
           && (scaledLength(info.image_width, eighths) < shownSize.width()
               || scaledLength(info.image_height, eighths) < shownSize.height()))
        eighths *= 2;
    return eighths;
}

// Only plain data and the caller's image live across setjmp here, so jumping back skips no
// destructors; the image is assigned before any scanline is read into it.
bool decodeInto(jpeg_decompress_struct &info, ErrorManager &errors, const QByteArray &data, QSize shownSize,
                QImage &image)
{
    if (setjmp(errors.jump))
        return false;
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(data.constData()),
                 static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    info.scale_num = eighthsFor(info, shownSize);
    info.scale_denom = 8;
    jpeg_start_decompress(&info);
    image = QImage(int(info.output_width), int(info.output_height), QImage::Format_RGB888);
    if (image.isNull())
        return false;
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image.scanLine(int(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    return true;
}

} // namespace

QImage decodeJpeg(const QByteArray &data, QSize shownSize)
{
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = jumpBack;
    errors.base.emit_message = onMessage;
    errors.base.output_message = silence;
    jpeg_create_decompress(&info);
    QImage image;
    const bool ok = decodeInto(info, errors, data, shownSize, image);
    jpeg_destroy_decompress(&info);
    return ok ? image : QImage();
}

QImage loadJpeg(const QString &fileName, QSize shownSize)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QImage();
    return decodeJpeg(file.readAll(), shownSize);
}
