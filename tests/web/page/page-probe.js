// Given to the web build as --post-js: window.tessarionTest, the page's test hooks (tests/web/README.md).
// The game's probe answers in the canvas's own pixels; the tests touch the page in CSS pixels.
(function () {
  function ask(question, argument) {
    try {
      return JSON.parse(Module.ccall("tessarion_probe", "string", ["string", "string"], [question, argument || ""]));
    } catch (e) {
      return null;  // the runtime is not up yet
    }
  }
  function css(r) {
    if (!r) return r;
    var canvas = Module["canvas"];
    var box = canvas.getBoundingClientRect();
    var sx = box.width / canvas.width, sy = box.height / canvas.height;
    return { x: box.left + r.x * sx, y: box.top + r.y * sy, width: r.width * sx, height: r.height * sy };
  }
  window.tessarionTest = {
    screen: function () { return ask("screen"); },
    element: function (name) { return css(ask("element", name)); },
    text: function (name) { return ask("text", name); },
    taps: function (name) { return ask("taps", name); },
    language: function () { return ask("language"); },
    login: function () { return ask("login"); },
    board: function () {
      var board = ask("board");
      if (board) board.tiles = board.tiles.map(css);
      return board;
    },
  };
})();
