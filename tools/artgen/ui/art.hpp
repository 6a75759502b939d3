#pragma once

// The drawing of each screen and panel image. Every function paints a w × h pixel canvas whose origin is
// its top-left corner; the catalogue (ui_art.cpp) decides the file, its size and its format.

#include "paint.hpp"

#include <cairo.h>

#include <string>

namespace artgen::ui {

// Backgrounds and big pictures (art_backgrounds.cpp)
void drawStageBackground(cairo_t* cr, double w, double h);
void drawFailureBackground(cairo_t* cr, double w, double h);
void drawCloud(cairo_t* cr, double w, double h);
void drawSharePicture(cairo_t* cr, double w, double h);
void drawShareMask(cairo_t* cr, double w, double h);
void drawWebBar(cairo_t* cr, double w, double h);

// Top screen (art_top.cpp)
enum class Mode { Level, Challenge, TimeAttack };
void drawLogo(cairo_t* cr, double w, double h);
void drawModeButton(cairo_t* cr, double w, double h, Mode mode);
void drawAura(cairo_t* cr, double w, double h);
void drawSettingButton(cairo_t* cr, double w, double h);

// Buttons (art_buttons.cpp)
enum class Icon { None, Play, Camera, Back, Pause, Cross, Gear };
/// A raised pill button in `colour` with a white outlined label; `pressed` sinks it and darkens it.
void drawPushButton(cairo_t* cr, double w, double h, const std::string& label, Rgb colour, bool pressed,
                    Icon icon = Icon::None);
/// A flat cream button with a brown label (small settings buttons; blank ones get their label in code).
void drawPlainButton(cairo_t* cr, double w, double h, const std::string& label, bool pressed);
/// The level select's square tablet; its number and stars are drawn over it in code.
void drawLevelButton(cairo_t* cr, double w, double h);
/// A round raised button showing `icon` in white, optionally with a small label beneath it.
void drawRoundButton(cairo_t* cr, double w, double h, Icon icon, Rgb colour, bool pressed,
                     const std::string& label = "");

// Panels and their labels (art_panels.cpp)
void drawPanelBody(cairo_t* cr, double w, double h);
/// A row label: white letters ringed in a darker shade of `colour`, fitted to the canvas.
void drawLabel(cairo_t* cr, double w, double h, const std::string& text, Rgb colour);
/// A big celebratory heading: coloured letters, white ring, brown ring, little sparkles.
void drawHeading(cairo_t* cr, double w, double h, const std::string& text, Rgb colour);
void drawRank(cairo_t* cr, double w, double h, char letter);
void drawNewBestBadge(cairo_t* cr, double w, double h);
void drawChanceText(cairo_t* cr, double w, double h);
void drawBuyBox(cairo_t* cr, double w, double h, bool highlighted);
void drawShellBadge(cairo_t* cr, double w, double h);
void drawToggle(cairo_t* cr, double w, double h, bool on);
void drawStarToggle(cairo_t* cr, double w, double h, bool checked);

// Faces of the four heroes and the narrator (art_faces.cpp)
enum class Face { Mipo, Risu, Arai, Neko };
/// A hero's head filling the canvas; `dizzy` gives it spiral eyes (the failure picture).
void drawFace(cairo_t* cr, double w, double h, Face face, bool dizzy = false);
void drawNarrator(cairo_t* cr, double w, double h);

// Small widgets (art_widgets.cpp)
void drawFinger(cairo_t* cr, double w, double h);
void drawOkArrow(cairo_t* cr, double w, double h);
void drawTextBox(cairo_t* cr, double w, double h);
void drawScrollTrack(cairo_t* cr, double w, double h);
void drawPotato(cairo_t* cr, double w, double h);
void drawProgressBack(cairo_t* cr, double w, double h);
void drawProgressFill(cairo_t* cr, double w, double h);
void drawProgressMask(cairo_t* cr, double w, double h);
void drawShell(cairo_t* cr, double w, double h);
/// `frames` walnut-spinner frames of equal width laid out in one row.
void drawLoadingSheet(cairo_t* cr, double w, double h, int frames);

// Digits (art_numbers.cpp)
/// Three rows (pink, red, blue) of the digits 0 to 9, each in a square cell of h / 3.
void drawNumberSheet(cairo_t* cr, double w, double h);
void drawColon(cairo_t* cr, double w, double h);

}  // namespace artgen::ui
