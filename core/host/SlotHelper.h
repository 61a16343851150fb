#pragma once

#include <string>

// The device's country and language from the host, and the analytics calls.
class SlotHelper {
public:

    static std::string getCountry();
    static std::string getLanguage();
    static void initDataAnalysis(const std::string& uid);
    static void payData(const std::string& product, float price);
};
