/*
 * Opens the select-stage scene and prints the scroll bar track's bounds, load state and width,
 * then the hit list at (304, 190) and the track's address, for matching by pointer; it asserts
 * nothing.
 */
#include "../top/screens_fixture.hpp"
#include "app/view/selectstage.hpp"
#include "app/view/names.hpp"
namespace { class Dbg : public screentest::ScreenTest {}; 
TEST_F(Dbg, X) {
    enter(app::view::names::SELECT_STAGE);
    auto& v = scene<app::view::selectstage::SelectStage>(app::view::names::SELECT_STAGE);
    auto b = v.scrollBar().track().worldBounds();
    printf("track %f %f %f %f loaded=%d w=%f\n", b.xMin, b.yMin, b.xMax, b.yMax, (int)v.scrollBar().track().loaded(), v.scrollBar().track().width());
    auto hits = engine().input().hitList(304, 190, false);
    for (auto& h : hits) printf("hit %s %p\n", typeid(*h).name(), (void*)h.get());
    printf("track ptr %p\n", (void*)&v.scrollBar().track());
}}
