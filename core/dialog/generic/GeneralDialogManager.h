#pragma once

#include "platform/base/Geometry.h"

#include <functional>
#include <list>
#include <string>

class AwardDialog;
class DialogDelegate;
class SuccessDialog;

namespace engine {
class Node;
class Ref;
}  // namespace engine

// The ready-made dialogs any module can raise: one fresh dialog per call, attached at z-order 999 to
// the node the running scene registered, kept in a list until its closing animation has ended.
class GeneralDialogManager {
public:
    using Callback = std::function<void(engine::Ref* sender)>;
    using Action = std::function<void()>;

    static void setParent(engine::Node* parent);
    static engine::Node* getParent() { return _parent; }
    // Drops every listed dialog without dismissing it.
    static void updateDialog();
    static void resetAll();
    static void deleteDialog(DialogDelegate* dialog);

    static void showMessage(const std::string& text, Callback ok, Callback close);
    static void showConfirm(const std::string& text, Callback ok, Callback close);
    static void showQuit();
    // type: 0 close, 1 log in again, 2 quit, 3 back to the world map.
    static void showRetry(const std::string& text, Callback retry, int type);
    static AwardDialog* showAward(const std::string& text, int coins, int chips);
    static SuccessDialog* showSuccess(const std::string& text, int coins, int chips, int vipPoints, Callback callback);

    static bool isQuitDialogShow();
    static void closeQuitDialog();

    static const std::list<DialogDelegate*>& dialogs() { return _dialogList; }

    // Where the dialogs' navigation buttons lead; the navigation service installs these.
    static Action reLogin;
    static Action quit;
    static Action backToWorld;
    // The coin and chip fly effects of the award and success dialogs, from a point in world space;
    // the fly layer installs these.
    using Fly = std::function<void(const engine::Vec2& from)>;
    static Fly collectingGold;
    static Fly collectingDiamond;
    // What the award and success dialogs pay joins the balance and flies from `from`.
    static void payGold(int coins, const engine::Vec2& from);
    static void payDiamond(int chips, const engine::Vec2& from);
    // The end of an award or success dialog's closing, once it is off the screen: its close callback
    // with the dialog when set, then the list lets the dialog go.
    static void closed(DialogDelegate* dialog, const Callback& close);

private:
    static void keep(DialogDelegate* dialog);

    static engine::Node* _parent;
    static std::list<DialogDelegate*> _dialogList;
};
