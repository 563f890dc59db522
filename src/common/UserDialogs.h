#pragma once
// Message boxes and file dialogs, as the program's logic sees them. The main window
// supplies the widget implementation; tests answer the questions themselves.

#include <QString>

class UserDialogs {
  public:
    enum class Icon { Information, Warning, Error, Question };
    enum class Answer { Yes, No, Ok, Closed };

    virtual ~UserDialogs() = default;

    // A modal box with an OK button.
    virtual void ShowMessage(const QString& title, const QString& text, Icon icon) = 0;
    // A modal Yes/No question; Closed when the box was closed without an answer.
    virtual Answer AskYesNo(const QString& title, const QString& text, Icon icon) = 0;
    // File dialogs: return the chosen path, or an empty text when cancelled.
    virtual QString OpenFileName(const QString& caption, const QString& folder, const QString& filter) = 0;
    virtual QString SaveFileName(const QString& caption, const QString& folder, const QString& proposedName,
                                 const QString& filter) = 0;
    // Closes the boxes open now, as if closed without an answer (a question: Closed).
    virtual void CloseBoxes() = 0;
};
