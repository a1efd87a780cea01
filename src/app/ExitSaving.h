#pragma once

class Player;
class Program;

// What the program's exits save, and the close image that starts one. The close image, "Exit Velloro" and the
// session's end each run these steps in their own order.
namespace exits
{

// "String Value2": the playlist in use, or the mark of none. With a playlist set, the close image shows pressed.
void SavePlaylistSetting(Program &program);
// The directory panel's place: "Drive1", "Dir1", "File1".
void SaveDirectoryPanel(Program &program);
// The close image of the main window saves on the press (playlist, directory panel, then the tray icon goes) and
// ends the program on the release. Wired once, when the program makes its main window.
void ConnectCloseImage(Program &program, Player &player);

} // namespace exits
