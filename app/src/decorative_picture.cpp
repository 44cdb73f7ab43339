#include "ruvo/app/decorative_picture.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace ruvo::app {
namespace {

// What a screen reader is told of a decorative picture: that it is a picture, and nothing more.
class SilentPicture : public QAccessibleWidget {
public:
    explicit SilentPicture(QWidget* picture) : QAccessibleWidget(picture, QAccessible::Graphic) {}

    QString text(QAccessible::Text /*kind*/) const override { return {}; }
};

QAccessibleInterface* SilentPictureFor(const QString& className, QObject* object) {
    if (object == nullptr || !object->isWidgetType() ||
        className != QLatin1String(DecorativePicture::staticMetaObject.className())) {
        return nullptr;
    }
    return new SilentPicture(static_cast<QWidget*>(object));
}

}  // namespace

DecorativePicture::DecorativePicture(QWidget* parent) : QLabel(parent) {
    static const bool installed = [] {
        QAccessible::installFactory(&SilentPictureFor);
        return true;
    }();
    static_cast<void>(installed);
}

}  // namespace ruvo::app
