#pragma once

#include <QObject>

class QAction;
class QWidget;

/// The about-box component. Created with its owner window, it gives the owner the application title
/// (ApplicationTitle()) as caption and an "&About" entry, reached through the owner's
/// right-click menu and F1, that opens the about window. The owner needs no further code.
class TQorAboutDialog : public QObject {
    Q_OBJECT

  public:
    explicit TQorAboutDialog(QWidget* owner);

    /// Whether the owner's caption is the application title; true by default.
    bool eetOwnerCaption() const { return ownerCaption_; }
    void setEetOwnerCaption(bool value);

    /// Applies the caption and adds the "&About" entry. Runs by itself when the owner is first shown, when
    /// its own set-up is surely done; an owner may call it earlier. Only the first call acts.
    void Loaded();

    /// Shows a new about window modally and releases it when it closes.
    void ShowAboutWindow();

    /// The "&About" entry with its F1, for a menu of the owner's too.
    QAction* AboutAction() const { return about_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void ApplyCaptionRule();
    void AddAboutMenuItem();
    QWidget* OwnerWindow() const;

    QWidget* owner_ = nullptr;
    QAction* about_ = nullptr;
    bool ownerCaption_ = true;
    bool loading_ = true; ///< the owner is still being set up
};
