#pragma once
// The settings file "Config.xml" in the per-user folder, and the one-time conversion of
// the older line-based "Config.dat".
//
// Config.xml is an XML 1.0 document in UTF-8 whose root holds one element per setting,
// written in the order of the key table (ConfigFile.cpp). Booleans are "TRUE" / "FALSE",
// numbers decimal integers, texts as they are. The reader looks every key up among the
// root's children by name (the first of that name), so order, extra elements and the
// root's name do not matter.
//
// Problems with the settings and failed writes are shown in message boxes.

#include <QString>
#include <functional>

#include "Config.h"
#include "UserFolders.h"

class UserDialogs;

// Where the main window stands, for the four window keys of a save. The keys store the
// client size limited to the screen and the position with negative values raised to 0.
struct WindowPlacement {
    int clientWidth = 591;
    int clientHeight = 480;
    int left = 0;
    int top = 0;
    int screenWidth = 0;  // 0: no screen known, sizes are not limited
    int screenHeight = 0;
};

class ConfigFile {
  public:
    static constexpr const char* ConfigFileName = "Config.xml";
    static constexpr const char* OldConfigFileName = "Config.dat";
    // Beside Config.xml, the copy of a file that could not be read, kept before the
    // settings are next written.
    static constexpr const char* BadConfigFileName = "Config.xml.bad";

    ConfigFile(TConfig& config, const UserFolders& folders, UserDialogs& dialogs);

    // Reads Config.xml into the settings; without it converts Config.dat; without either
    // puts in the defaults and writes them. Then the speed item follows SerSpeed.
    //  - A key that is missing, a number that is not a whole decimal number in its range
    //    (the server port 0..65535) or a document that cannot be parsed stops the reading
    //    at that key with "Error reading config file": the keys before it keep what was
    //    read, the others their values from before. ConfigLoaded stays false. The file
    //    is kept as Config.xml.bad (or .bad.2, .bad.3, ... when an older, different copy
    //    is there) and the box says so; if no copy can be made, no save replaces the
    //    file until one can.
    //  - A ConfigVersion other than "1" warns and reads on.
    // ConfigLoaded is true after a complete reading and after a conversion.
    void ReadConfig();

    // Reads Config.dat into the settings (see OldConfigFile.h for the lines and the
    // problem count), applies the thresholds and sets ConfigLoaded. Shows the defaults
    // message when the file has gone, the "messed up" message at six problems or more.
    // Writes nothing: its caller, ReadConfig, writes Config.xml afterwards.
    void ReadConfig_old();

    // Writes the whole file from the settings and the window placement, then runs
    // AfterSave. False (with an error box, or with failure given its text and no box)
    // when the file could not be written; the file on disk is then the previous one.
    bool SaveConfig(QString* failure = nullptr);

    // The document SaveConfig writes for these settings and this placement.
    static QByteArray ConfigDocument(const TConfig& config, const WindowPlacement& placement);

    QString ConfigPath() const { return folders_.ConfigDir + QLatin1String(ConfigFileName); }
    QString OldConfigPath() const { return folders_.ConfigDir + QLatin1String(OldConfigFileName); }
    // Where the copy of an unreadable Config.xml is kept; empty until one was made.
    const QString& KeptBadCopy() const { return keptBadCopy_; }

    // The main window's current placement (its window definition's while it is not yet
    // shown). Unset: 591 x 480 at 0, 0.
    std::function<WindowPlacement()> CurrentPlacement;
    // Runs at the end of every save, written or not (the main window shows the port
    // name and speed in its caption).
    std::function<void()> AfterSave;

  private:
    bool readXml();
    bool keepBadCopy();

    TConfig& config_;
    UserFolders folders_;
    UserDialogs& dialogs_;
    bool badCopyPending_ = false;
    QString keptBadCopy_;
};
