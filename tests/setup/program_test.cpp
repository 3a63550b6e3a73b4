/*
 * Runs the built setup program as a separate process from a copy on the medium, the way a user
 * starts it there. A first copy stages the working folder and keeps ticking; a second copy started
 * meanwhile must end at once with exit code 0 while the first keeps running. The first then exits
 * normally, and the marker files show one installer start in the working folder and one
 * registration.
 */
#include "setupfixture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

using setuptest::SetupFixture;
using testsupport::readFile;

namespace {

// The setup program copied onto the medium, started the way a user starts it there.
void startSetup(QProcess& process, const SetupFixture& fx) {
    process.setProgram(fx.mediumHost("setup"));
    process.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    process.start();
}

} // namespace

TEST(SetupProgram, StagesStartsTheInstallerOnceAndRefusesASecondCopy) {
    SetupFixture fx;
    // Appending with >> means a second installer start would add a second line, which the final
    // check would catch.
    fx.putOnMedium("install.exe", "#!/bin/sh\npwd >> \"$DEX_INSTALL_MARKER\"\n");
    QFile::setPermissions(fx.mediumHost("install.exe"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    fx.putModule("dxlr/dll/wmp.ocx", REGISTRATION_MODULE);
    fx.putOnMedium("res/1.jpg", "1");
    ASSERT_TRUE(QFile::copy(SETUP_PROGRAM, fx.mediumHost("setup")));

    QElapsedTimer clock;
    clock.start();
    QProcess first;
    startSetup(first, fx);
    ASSERT_TRUE(first.waitForStarted(5000));
    // Once the first copy has staged the installer, a second start ends at once.
    while (!QFileInfo::exists(fx.systemHost("vozido/installpath.ini")) && clock.elapsed() < 5000)
        QThread::msleep(20);
    ASSERT_TRUE(QFileInfo::exists(fx.systemHost("vozido/installpath.ini")));
    QProcess second;
    startSetup(second, fx);
    ASSERT_TRUE(second.waitForFinished(3000));
    EXPECT_EQ(second.exitCode(), 0);
    // The refused second copy did not end or replace the first.
    EXPECT_EQ(first.state(), QProcess::Running);

    ASSERT_TRUE(first.waitForFinished(10000));
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
    // Eleven ticks of 300 ms after the staging.
    EXPECT_GE(clock.elapsed(), 3000);
    const QString working = QFileInfo(fx.systemHost("vozido")).canonicalFilePath();
    QElapsedTimer wait;
    wait.start();
    while (readFile(fx.installerMarker()).isEmpty() && wait.elapsed() < 5000)
        QThread::msleep(20);
    // Extra time so a late second installer start would have appended its line before the
    // comparison.
    QThread::msleep(200);
    EXPECT_EQ(readFile(fx.installerMarker()), (working + "\n").toUtf8());
    EXPECT_EQ(readFile(fx.registerMarker()), QByteArray("registration_module\n"));
    EXPECT_EQ(readFile(fx.systemHost("vozido/installpath.ini")), QByteArray("E:\\disc\r\n"));
    EXPECT_EQ(readFile(fx.systemHost("vozido/res/1.jpg")), QByteArray("1"));
}
