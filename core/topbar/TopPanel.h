#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/scene/Node.h"

class DialogDelegate;
class SaleOfferDialog;
class ScaleButton;
class TextSprite;
class VideoOfferDialog;
namespace engine {
class EventListenerCustom;
class Label;
class MenuItem;
class MenuItemSprite;
class ProgressTimer;
class SkeletonAnimation;
class Sprite;
}  // namespace engine

// The strip along the top of the world map, the machines and the mission map: gold, diamonds, level
// and experience, VIP, the double-experience countdown, the shop and option buttons. One object from
// log-in to the next start-up, borrowed by each scene; it shows every change of the balances, mostly
// as a rolling counter, and owns the shop, settings, sale, VIP, video and rating dialogs.
class TopPanel : public engine::Node {
public:
    static constexpr const char* expBuffChangeEvent = "expBuffChange";

    // The dialogs belong to the features and the lobby above the bar; the start-up shell hands their
    // makers over at launch (registerGameServices). Each is made once, with the bar, and kept (the
    // rating prompt at its first showing). Without its maker an error is logged and nothing opens.
    template <class D>
    using DialogMaker = std::function<D*(engine::Node* parent, int zOrder)>;
    struct DialogMakers {
        DialogMaker<DialogDelegate> shop;
        DialogMaker<DialogDelegate> setting;
        DialogMaker<SaleOfferDialog> sale;
        DialogMaker<DialogDelegate> vip;
        DialogMaker<VideoOfferDialog> watchVideo;
        DialogMaker<DialogDelegate> rate;
    };
    static DialogMakers dialogMakers;

    static TopPanel* getInstance();
    // The current instance, without making one.
    static TopPanel* peekInstance() { return _sharedInstance; }
    // Releases the current instance; the next getInstance builds a fresh one.
    static void destroyInstance();

    ~TopPanel() override;
    bool init() override;
    void onEnter() override;

    // Display.
    void updateAll();
    void setLevel(int level);
    void updateLevel();
    void setGold(double gold);
    void setDiamond(double diamond);
    void addGold(double delta);
    void addDiamond(double delta);
    void setExp(double experience);
    void addExp(double delta);
    engine::Vec2 getExpTargetPosition() const;
    void resetGoldAndDiamond();

    // Rolling counters.
    void updateGold(float seconds = 1.0f);
    void updateDiamond(float seconds = 1.0f);
    void onGoldEnter(float seconds);
    void onDiamondEnter(float seconds);
    void updateExp(float delay);
    void updateGoldFlying(int win);

    // Double experience.
    void showDoubleExp(long long timeLeftMs, int buff);
    void contiueShowExp();
    void updateExpBuffTime(float dt);

    // Buttons and dialogs.
    void onClickShopButton(engine::Ref* sender);
    void onClickVipButton(engine::Ref* sender);
    void onClickSettingButton(engine::Ref* sender);
    void openShop();
    void setOptionButton(const std::function<void(engine::Ref*)>& callback, int type);
    void showSpecialSale();
    void showNoviceSale();
    void showDailySale();
    void showRateDialog();
    void checkShowRateDialog();
    void showNotNotEnoughMoney();
    void LogOnFacebookOrGooglePlus(bool facebook, std::function<void()> done);

    // Placement.
    void setParentAndzOrder(engine::Node* parent, int zOrder);
    void resetParentAndzOrder();

    void setButtonsEnabled(bool enabled) { buttonsEnabled = enabled; }
    bool areButtonsEnabled() const { return buttonsEnabled; }
    bool isVideoRequestPending() const { return videoRequestPending; }

    // What the counters show, for the screens and tests.
    int getLevelShown() const { return levelShown; }
    double getGoldShown() const { return goldShown; }
    double getDiamondShown() const { return diamondShown; }
    double getExpShown() const { return expShown; }
    long long getExpBuffTimeLeft() const { return expBuffTimeLeft; }
    TextSprite* getGoldNumber() const { return goldNumber; }
    TextSprite* getDiamondNumber() const { return diamondNumber; }
    TextSprite* getLevelNumber() const { return levelNumber; }
    TextSprite* getExpNumber() const { return expNumber; }
    engine::ProgressTimer* getExpBar() const { return expBar; }
    engine::Sprite* getGoldIcon() const { return goldIcon; }
    engine::Node* getDoubleExpNode() const { return doubleExpNode; }
    engine::Label* getDoubleExpLabel() const { return doubleExpLabel; }
    engine::Node* getVipBadge() const { return vipBadge; }
    TextSprite* getVipNumber() const { return vipNumber; }
    engine::Sprite* getVipButtonPicture() const { return vipPicture; }
    engine::MenuItemSprite* getShopButton() const { return shopButton; }
    engine::MenuItemSprite* getOptionButton() const { return optionButton; }
    ScaleButton* getVipButton() const { return vipButton; }
    DialogDelegate* getShopDialog() const { return shopDialog; }
    DialogDelegate* getSettingDialog() const { return settingDialog; }
    SaleOfferDialog* getSaleDialog() const { return saleDialog; }
    DialogDelegate* getVipDialog() const { return vipDialog; }
    VideoOfferDialog* getWatchVideoDialog() const { return watchVideoDialog; }
    DialogDelegate* getRateDialog() const { return rateDialog; }

    // The countdown text of a buff with that many milliseconds left.
    static std::string expBuffText(long long timeLeftMs);
    // A balance as the counters write it: rounded, with "," thousands separators.
    static std::string balanceText(double value);

    std::string getDescription() const override { return "TopPanel"; }

protected:
    TopPanel();

private:
    struct Roll;

    void createBg();
    void createLabels();
    void createButtons();
    void createDoubleExp();
    void createDialogs();
    void createAnimations();
    void wireFlights();
    void vipRefreshCallback();
    void stopDoubleExp();
    void writeExpBuffText();
    void startExpBuffCountdown(long long timeLeftMs);
    void showSalesOrShop();
    void onAskWatchVideo(void* reply);
    bool pressButton();
    void finishGoldRoll(const std::shared_ptr<Roll>& roll);
    void endBurst(engine::SkeletonAnimation* burst, engine::Node* icon);
    void startBurst(engine::SkeletonAnimation* burst, engine::Node* icon);

    static TopPanel* _sharedInstance;

    engine::Node* barNode = nullptr;  // children from here on
    engine::Sprite* bgLeft = nullptr;
    engine::Sprite* bgRight = nullptr;
    engine::Sprite* vipPicture = nullptr;
    TextSprite* levelNumber = nullptr;
    TextSprite* expNumber = nullptr;
    engine::ProgressTimer* expBar = nullptr;
    engine::Sprite* diamondIcon = nullptr;
    engine::Sprite* goldIcon = nullptr;
    TextSprite* goldNumber = nullptr;
    TextSprite* diamondNumber = nullptr;
    engine::SkeletonAnimation* goldBurst = nullptr;
    engine::SkeletonAnimation* diamondBurst = nullptr;
    engine::Node* doubleExpNode = nullptr;
    engine::Label* doubleExpLabel = nullptr;
    engine::Node* vipBadge = nullptr;
    engine::Sprite* vipIcon = nullptr;
    TextSprite* vipNumber = nullptr;
    engine::MenuItemSprite* shopButton = nullptr;
    engine::MenuItemSprite* optionButton = nullptr;
    ScaleButton* vipButton = nullptr;
    engine::SkeletonAnimation* levelUpSparkle = nullptr;

    DialogDelegate* shopDialog = nullptr;  // retained
    DialogDelegate* settingDialog = nullptr;
    SaleOfferDialog* saleDialog = nullptr;
    DialogDelegate* rateDialog = nullptr;
    DialogDelegate* vipDialog = nullptr;
    VideoOfferDialog* watchVideoDialog = nullptr;
    engine::EventListenerCustom* vipListener = nullptr;  // retained

    bool buttonsEnabled = true;
    bool videoRequestPending = false;
    int levelShown = 0;
    double goldShown = 0;
    double diamondShown = 0;
    double expShown = 0;
    long long expBuffDeadline = 0;
    long long expBuffTimeLeft = 0;
    std::vector<std::shared_ptr<Roll>> goldRolls;
    std::function<void(engine::Ref*)> optionCallback;
};
