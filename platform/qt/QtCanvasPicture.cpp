// Picture files on the drawing canvas (the backdrop under the drawing): read once and
// kept while the file stays the same, as every repaint draws it again.
#include <QFileInfo>
#include <QImageReader>
#include <algorithm>
#include <cstdlib>

#include "platform/qt/QtCanvas.h"

const QImage& TQtCanvas::Picture(const std::string& File) {
    const QFileInfo Info(QString::fromStdString(File));
    const qint64 Time = Info.exists() ? Info.lastModified().toMSecsSinceEpoch() : -1;
    if (File == PicFile && Time == PicTime) return Pic;
    PicFile = File;
    PicTime = Time;
    Pic = QImage();
    if (Time >= 0) {
        QImageReader Reader(Info.filePath());
        Reader.setAutoTransform(true);
        Pic = Reader.read();
    }
    return Pic;
}

bool TQtCanvas::PictureSize(const std::string& File, int32_t& W, int32_t& H) {
    const QImage& I = Picture(File);
    if (I.isNull()) return false;
    W = I.width();
    H = I.height();
    return true;
}

void TQtCanvas::StretchPicture(const std::string& File, const TRect& R) {
    const QImage& I = Picture(File);
    if (I.isNull() || R.Width() == 0 || R.Height() == 0) return;
    FlushLines();
    QPainter& p = P();
    p.drawImage(QRect(std::min(R.Left, R.Right), std::min(R.Top, R.Bottom), std::abs(R.Width()), std::abs(R.Height())),
                I);
    Changed();
}
