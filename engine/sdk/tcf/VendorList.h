#pragma once
// The model of an IAB global vendor list: versions, the time of its last
// update, and its purposes, features, stacks and vendors by id. A section a
// list does not have is absent (nullopt), which is not the same as empty.

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace engine::sdk::tcf {

struct Purpose {
    int id = 0;
    std::string name;
    bool consentable = false;
    bool rightToObject = false;
    bool operator==(const Purpose&) const = default;
};

struct Feature {
    int id = 0;
    std::string name;
    std::string description;
    std::string descriptionLegal;
    bool operator==(const Feature&) const = default;
};

using PurposeCollection = std::map<int, Purpose>;
using FeatureCollection = std::map<int, Feature>;

struct Stack {
    int id = 0;
    std::string name;
    std::string description;
    PurposeCollection purposes;
    FeatureCollection specialFeatures;
};

struct Overflow {
    int httpGetLimit = 0;
};

struct Vendor {
    int id = 0;
    std::string name;
    PurposeCollection purposes;
    PurposeCollection specialPurposes;
    FeatureCollection features;
    FeatureCollection specialFeatures;
    std::optional<std::int64_t> deletedDateMs;  // Unix milliseconds
    Overflow overflow;
};

struct VendorList {
    int gvlSpecificationVersion = 0;
    int vendorListVersion = 0;
    int tcfPolicyVersion = 0;
    std::int64_t lastUpdatedMs = 0;  // Unix milliseconds
    std::optional<PurposeCollection> purposes;
    std::optional<PurposeCollection> specialPurposes;
    std::optional<FeatureCollection> features;
    std::optional<FeatureCollection> specialFeatures;
    std::optional<std::map<int, Stack>> stacks;
    std::optional<std::map<int, Vendor>> vendors;
};

}  // namespace engine::sdk::tcf
