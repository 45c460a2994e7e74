/*
 * Checks that the pictures of the image list have solid content on a clear ground, that an index
 * outside the list gives a null icon, and that the program icon is well filled. Icons are drawn at
 * 32 by 32 pixels, 1024 in all.
 */
#include "base/gui/ImageList.h"

#include <QImage>
#include <QtTest>

class TestPictures : public QObject
{
    Q_OBJECT
private slots:
    void pictureIsDrawnOnTransparentGround_data();
    void pictureIsDrawnOnTransparentGround();
    void indexesOutsideTheListHaveNoPicture();
    void programIconIsThere();
};

namespace {

// Counts pixels with alpha above 200, so faint edges do not pass for content.
int opaquePixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 200;
    return count;
}

} // namespace

void TestPictures::pictureIsDrawnOnTransparentGround_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < ImageList::Count; ++i)
        QTest::addRow("%02d", i) << i;
}

void TestPictures::pictureIsDrawnOnTransparentGround()
{
    QFETCH(int, index);
    const QImage image = ImageList::icon(index).pixmap(32, 32).toImage();
    // Checked first, as the corners read below exist only in an image of this size.
    QCOMPARE(image.size(), QSize(32, 32));
    for (const QPoint corner : {QPoint(0, 0), QPoint(31, 0), QPoint(0, 31), QPoint(31, 31)})
        QCOMPARE(qAlpha(image.pixel(corner)), 0);
    QVERIFY2(opaquePixels(image) > 60, "the picture is (nearly) empty");
}

void TestPictures::indexesOutsideTheListHaveNoPicture()
{
    // -1 and Count are the nearest indexes on either side of the valid range.
    QVERIFY(ImageList::icon(-1).isNull());
    QVERIFY(ImageList::icon(ImageList::Count).isNull());
}

void TestPictures::programIconIsThere()
{
    QVERIFY(opaquePixels(ImageList::programIcon().pixmap(32, 32).toImage()) > 400);
}

QTEST_MAIN(TestPictures)

#include "tst_pictures.moc"
