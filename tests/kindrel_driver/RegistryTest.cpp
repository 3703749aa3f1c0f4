/*
 * Checks the names of the export modes and how the driver stores factories and picks exporters
 * from them. Factories are registered under a text name, and a later lookup must give that name
 * exactly. The exporter returned for a factory depends on the mode stored by the latest Init, so
 * the tests switch modes with runs that end for lack of a configuration file.
 */
#include "DriverFixture.h"

#include <gtest/gtest.h>

namespace registry_test {

namespace {

using QZ64::ExportType;

struct ModeName {
    ExportType type;
    const char* text;
};

class ExportTypeNames : public testing::TestWithParam<ModeName> {};

TEST_P(ExportTypeNames, AreTheModeTexts) {
    EXPECT_EQ(QZ64::ExportTypeToString(GetParam().type), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Modes, ExportTypeNames,
                         testing::Values(ModeName { ExportType::Header, "Header" },
                                         ModeName { ExportType::Code, "Code" },
                                         ModeName { ExportType::Binary, "Binary" },
                                         ModeName { ExportType::Modding, "Modding" },
                                         ModeName { ExportType::XML, "XML" }));

// The cast makes a value that is none of the named modes, which must throw rather than return some
// default text.
TEST(ExportTypeToString, RefusesAnyOtherValue) {
    try {
        QZ64::ExportTypeToString(static_cast<ExportType>(5));
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Invalid ExportType");
    }
}

class FactoryRegistry : public testing::Test {
  protected:
    qztest::TempDir dir;
    qztest::LogCapture log;
    QZ64::Companion driver { {}, QZ64::ArchiveType::V2K, false, false, "src", "out" };
};

TEST_F(FactoryRegistry, ASecondFactoryUnderTheSameNameReplacesTheFirst) {
    auto first = std::make_shared<kindreltest::BytesFactory>();
    auto second = std::make_shared<kindreltest::BytesFactory>();
    driver.RegisterFactory("TEXTURE", first);
    driver.RegisterFactory("TEXTURE", second);

    EXPECT_EQ(driver.GetFactory("TEXTURE"), std::shared_ptr<QZ64::BaseFactory>(second));
    // Replacing a factory is logged just like a first registration, with no separate message.
    EXPECT_EQ(log.Count(spdlog::level::info, "Registered factory for TEXTURE"), 2u);
}

// Names are neither trimmed nor case-folded: a trailing space or lowercase letters find nothing.
TEST_F(FactoryRegistry, LooksNamesUpExactly) {
    driver.RegisterFactory("QZ64:ANIM", std::make_shared<kindreltest::BytesFactory>());
    EXPECT_TRUE(driver.GetFactory("QZ64:ANIM"));
    EXPECT_FALSE(driver.GetFactory("qz64:anim"));
    EXPECT_FALSE(driver.GetFactory("QZ64:ANIM "));
}

TEST_F(FactoryRegistry, TheExporterFollowsTheRunsMode) {
    kindreltest::BytesFactory binaryOnly({ ExportType::Binary });
    // A run without a configuration file stores its mode and ends at once.
    driver.Init(ExportType::Binary, nullptr, false);
    EXPECT_TRUE(driver.GetExporter(binaryOnly));
    driver.Init(ExportType::Code, nullptr, false);
    EXPECT_FALSE(driver.GetExporter(binaryOnly));
    EXPECT_EQ(log.Count(spdlog::level::err, "No config file found"), 2u);
}

TEST_F(FactoryRegistry, EveryLookupGetsNewExporters) {
    kindreltest::BytesFactory factory;
    // Both temporary maps live until the end of the expression, so different pointers do mean
    // different objects.
    EXPECT_NE(factory.GetExporter()[ExportType::Binary], factory.GetExporter()[ExportType::Binary]);
}

} // namespace

}  // namespace registry_test
