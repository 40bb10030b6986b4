#include "dravik/recovery/recovery_output.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "tests/support/recording_window.h"
#include "tests/support/temp_dir.h"

namespace orlamo::testing {
namespace {

const std::uint8_t kText[] = {'a', 'b', 'c'};
const std::uint8_t kDoc[] = {'d', 'o', 'c', '!'};

class RecoveryOutputTest : public ::testing::Test {
 protected:
  std::vector<std::string> Captions() const {
    std::vector<std::string> captions;
    for (const auto &m : window.messages) captions.push_back(m.caption);
    return captions;
  }
  TempDir dest;
  PassState state;
  RecordingWindow window;
  RecoveryOutput output{state, window};
};

TEST_F(RecoveryOutputTest, BlocksAppendInOrderWithoutSeparators) {
  output.CreateFiles(dest.Folder());
  output.AppendText(kText, 3);
  output.AppendDocument(kDoc, 4);
  output.AppendText(kText, 2);
  ASSERT_TRUE(output.FlushBlock());
  EXPECT_EQ(state.textBytes, 5);
  EXPECT_EQ(state.documentBytes, 4);
  output.AppendText(kText, 1);
  ASSERT_TRUE(output.FlushBlock());
  EXPECT_EQ(ReadFileBytes(dest.File("recoveredtxt.txt")), "abcaba");
  EXPECT_EQ(ReadFileBytes(dest.File("recoveredword.doc")), "doc!");
  EXPECT_TRUE(window.messages.empty());
}

TEST_F(RecoveryOutputTest, CreatingTruncatesAnEarlierPassesFiles) {
  output.CreateFiles(dest.Folder());
  output.AppendText(kText, 3);
  ASSERT_TRUE(output.FlushBlock());
  RecoveryOutput again(state, window);
  again.CreateFiles(dest.Folder());
  EXPECT_EQ(ReadFileBytes(dest.File("recoveredtxt.txt")), "");
}

TEST_F(RecoveryOutputTest, DocumentFileNeverCreatedGivesOneMessagePerAppend) {
  std::filesystem::create_directory(dest.File("recoveredword.doc"));
  output.CreateFiles(dest.Folder());
  output.AppendDocument(kDoc, 4);
  output.AppendText(kText, 3);
  output.AppendDocument(kDoc, 2);
  EXPECT_TRUE(output.FlushBlock());
  EXPECT_EQ(Captions(), (std::vector<std::string>{"Tekvora OrlamoRecovery3", "Tekvora OrlamoRecovery3"}));
  EXPECT_EQ(state.documentBytes, 6);
  EXPECT_EQ(ReadFileBytes(dest.File("recoveredtxt.txt")), "abc");
}

TEST_F(RecoveryOutputTest, DocumentFileGoneLaterGivesCaptionFourAndThePassGoesOn) {
  output.CreateFiles(dest.Folder());
  std::filesystem::remove(dest.File("recoveredword.doc"));
  std::filesystem::create_directory(dest.File("recoveredword.doc"));
  window.language = 2;
  output.AppendDocument(kDoc, 4);
  output.AppendText(kText, 3);
  EXPECT_TRUE(output.FlushBlock());
  EXPECT_EQ(Captions(), std::vector<std::string>{"Tekvora OrlamoRecovery4"});
  EXPECT_EQ(window.messages.at(0).text,
            "Erreur pour le dossier .  Stoppez l'application qui pourrait employer le dossier!");
  EXPECT_EQ(ReadFileBytes(dest.File("recoveredtxt.txt")), "abc");
}

TEST_F(RecoveryOutputTest, TextFileThatCannotBeOpenedKeepsTheDocumentsBeforeIt) {
  output.CreateFiles(dest.Folder());
  std::filesystem::remove(dest.File("recoveredtxt.txt"));
  std::filesystem::create_directory(dest.File("recoveredtxt.txt"));
  output.AppendDocument(kDoc, 4);
  output.AppendText(kText, 3);
  output.AppendDocument(kDoc, 2);
  EXPECT_FALSE(output.FlushBlock());
  EXPECT_EQ(Captions(), std::vector<std::string>{"Tekvora OrlamoRecovery1"});
  // What came before the failed append is on disk; nothing after it.
  EXPECT_EQ(ReadFileBytes(dest.File("recoveredword.doc")), "doc!");
}

}  // namespace
}  // namespace orlamo::testing
