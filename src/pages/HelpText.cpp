/*
 * Builds the help text as one flat list of lines, in which an empty string stands for an empty
 * line. helpCredits() joins three parts in order: the styled program name, the title block and the
 * body. Each part settles its own gaps, so the joins add none: the title block opens and closes
 * with an empty line, while the body has none at either end. Nothing is cached; a call builds a
 * new list.
 */
#include "HelpText.h"

namespace {

// Each text line of the title block is followed by an empty line.
QStringList titleBlock()
{
    const QStringList texts{
        QStringLiteral("Version"),
        QStringLiteral(VIVELTA_VERSION),
        QStringLiteral("Copyright (C) The Vivelta Authors"),
        QStringLiteral("Free to use and to pass on to your friends"),
        QStringLiteral("News, updates and other programs at"),
        // An "&" would start a mark-up code; the scroller shows "&&" as one "&".
        QStringLiteral(VIVELTA_AUTHOR_URL).replace(QLatin1Char('&'), QLatin1String("&&")),
        QStringLiteral("Comments and suggestions are always welcome"),
        QStringLiteral("Here is how to get the best out of Vivelta"),
    };
    QStringList lines;
    // The empty line goes in before its text, so the first one parts "Version" from the program
    // name that helpCredits() puts in front. Texts A and B give "", A, "", B.
    for (const QString &text : texts)
        lines << QString() << text;
    // Parts the last title text from the body, which starts straight with text. The eight texts
    // above make 17 lines with this one.
    lines << QString();
    return lines;
}

// These strings are passed on as they stand: unlike the URL in titleBlock(), nothing here is
// escaped, so a literal "&" has to be typed as "&&". Adding or removing a line among the first
// three also shifts the wide gap, because body() finds it by index.
QStringList bodyTexts()
{
    return {
        QStringLiteral("When you know that competent people have worked on your car"),
        QStringLiteral("and that it only gets top-quality fuel and oils, you are"),
        QStringLiteral("confident in the car and pleased with it."),
        QStringLiteral("In the same way we try to keep our other possessions,"),
        QStringLiteral("from our homes downward, at their best."),
        QStringLiteral("Vivelta tries to persuade you to be pleased with your own"),
        QStringLiteral("body by keeping a score of the good and not-so-good things"),
        QStringLiteral("you do to yourself. Honesty is the best policy when using"),
        QStringLiteral("the program; there would be no point otherwise."),
        QStringLiteral("The program runs from Monday to Sunday each week,"),
        QStringLiteral("and you are advised to begin on a Monday."),
        QStringLiteral("There are three scoring grids: Healthy Food, Indulgences and"),
        QStringLiteral("Exercises. Choices are made the same way in each: click the"),
        QStringLiteral("maroon button at the bottom of the grid, then click into the"),
        QStringLiteral("cell for the day and the item chosen; this puts a Y for Yes"),
        QStringLiteral("into the cell. Click the maroon button again before every choice."),
        QStringLiteral("At the end of the week, after the Sunday choices, click"),
        QStringLiteral("the Calculate button on the Main screen to total up the"),
        QStringLiteral("score. Each week's score is added to the list on the"),
        QStringLiteral("Configure page; aim to raise the score each week."),
        QStringLiteral("Check that the score has been added to the list, then click"),
        QStringLiteral("the Delete button on the Main screen to clear the grids"),
        QStringLiteral("for a fresh start on Monday."),
        QStringLiteral("The Calculate and Delete buttons are normally enabled on"),
        QStringLiteral("Sunday only; double-clicking the day caption at the left"),
        QStringLiteral("of the status bar also enables them."),
        QStringLiteral("On the Configure page items can be added to or deleted from"),
        QStringLiteral("each list. Items added at the bottom of a list are included,"),
        QStringLiteral("sorted alphabetically, the next time the program is started."),
        QStringLiteral("A score added to the weekly totals list in error is corrected"),
        QStringLiteral("by selecting it and pressing the Delete key."),
        QStringLiteral("The running total adds up the weekly totals as you go, and"),
        QStringLiteral("might be used to reward yourself on reaching a target score."),
        QStringLiteral("As with any program that keeps your own input, back up the"),
        QStringLiteral("folder each time you add to it."),
        QStringLiteral("I hope that Vivelta works for you.  Enjoy"),
    };
}

// One empty line after each text line, two after the third (the end of the opening thought),
// none after the last.
QStringList body()
{
    const QStringList texts = bodyTexts();
    QStringList lines;
    for (int i = 0; i < texts.size(); ++i) {
        lines << texts.at(i);
        // Index 2 is the third text; this empty line adds to the usual one below. A, B, C, D come
        // out as A, "", B, "", C, "", "", D.
        if (i == 2)
            lines << QString();
        if (i + 1 < texts.size())
            lines << QString();
    }
    return lines;
}

} // namespace

QStringList helpCredits()
{
    // The "&" signs here start mark-up codes and so stay single, unlike those doubled in the URL.
    return QStringList{QStringLiteral("&i&c107,0,0;&s28;Vivelta")} + titleBlock() + body();
}
