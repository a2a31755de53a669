#pragma once
#include "app/Startup.h"
#include "app/Tspls.h"
#include "printing/ui/TForm2.h"
#include "printing/ui/TMainForm.h"
#include "templates/browser/TForm11.h"
#include "designer/ui/TForm1.h"
#include "platform/dialogs/ScriptedDialogs.h"
#include "platform/skins/SkinEngine.h"
#include "support/TempDir.h"

#include <memory>

// A program directory with two skins, the given language files and settings, and the program
// as Startup assembles it.
struct Program {
    TempDir dir;
    tessaly::ScopedScriptedDialogs dialogs;
    std::unique_ptr<tessaly::Startup> startup;

    explicit Program(const QByteArray &language = "Polski")
    {
        const QByteArray skin = "[Palette]\nWindow=#203040\n";
        dir.write("skins/Morze/Options.dat", skin);
        dir.write("skins/Las/Options.dat", "[Palette]\nWindow=#305030\n");
        dir.write("ustawienia.opt", "Tessaly= ustawienia\r\njezyk=" + language + "\r\nwyglad=Morze\r\nczwarta linia\r\n");
        dir.write("baza.adb", "");
        dir.write("bazaf.adb", "");
        dir.mkdir("lng");
    }
    ~Program()
    {
        startup.reset();
        tessaly::SkinEngine::applyPlainLook();
    }
    // Creates the windows; `show` also runs the first show (loading the saved language).
    tessaly::TForm1 *start(bool show = true)
    {
        startup = std::make_unique<tessaly::Startup>(dir.path());
        startup->createWindows();
        if (show)
            startup->form1()->show();
        return startup->form1();
    }
    QList<QWidget *> windows() const
    {
        return {startup->splash(), startup->form1(), startup->mainForm(), startup->form11(), startup->form2()};
    }
};
