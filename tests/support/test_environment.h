// What every test relies on about the machine it runs on.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace tovik::test {

// Fails every test when the ANSI code page is not 936 or the CJK UI fonts are not mapped: under
// code page 1252 GBK texts still round-trip as raw bytes, so text tests could pass falsely.
class MachineCheck : public testing::Environment {
 public:
  void SetUp() override;
};

// Value of an environment variable, empty when unset.
std::string EnvironmentValue(const char* name);

}  // namespace tovik::test
