// Test entry for suites that drive real widgets: one QApplication for the whole run, and Qt's
// model tester over the model of every list view the windows show.
#include <QAbstractItemModelTester>
#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>

#include <gtest/gtest.h>

namespace {

// A list model that breaks Qt's rules for models (a row count that disagrees with what it
// signalled, an index of another model, a bad parent) stops the run where it happens.
class ModelTesting : public QObject {
  public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Polish) return false;
        auto* view = qobject_cast<QAbstractItemView*>(watched);
        QAbstractItemModel* model = view ? view->model() : nullptr;
        if (model && !model->property(kTested).toBool()) {
            model->setProperty(kTested, true);
            new QAbstractItemModelTester(
                model, QAbstractItemModelTester::FailureReportingMode::Fatal, model);
        }
        return false;
    }

  private:
    static constexpr const char* kTested = "kestavelModelTested";
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the cases at build time runs this program without the test environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ModelTesting modelTesting;
    application.installEventFilter(&modelTesting);
    return RUN_ALL_TESTS();
}
