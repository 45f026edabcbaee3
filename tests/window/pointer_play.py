#!/usr/bin/env python3
"""Plays the game in its real window as a person does, with the X server's own pointer.

    pointer_play.py CAKESHOP WIDTHxHEIGHT [--resize WxH] [--unlock] [-- GAME ARGS...]

Run it under a virtual display (scripts/with-xvfb). The game reads its script from standard input and the
test only asks it where things are (`locate`) and what happened (`dump`); every press, drag and key
goes through xdotool to the X server, and from there through SDL's events into the game, exactly as a
mouse would. Where the canvas sits in the window is worked out here from the window's size alone
(scaled to fit, centred), so a game that maps pointer positions wrongly misses what it aims at.

It opens a box, merges two equal cakes, serves a seated customer the cake it asked for and sees the
coins rise, opens and closes the settings page with its buttons, closes it again with the back key,
presses each HUD button whose screen the game does not hold, opens and closes the prize wheel with
its buttons, after which a merge must still work. With --resize the window is resized while running,
between the merge and the serve; with --unlock it levels up first, so that the three HUD buttons
without a screen and the wheel's button show and are pressed.
"""

import json
import os
import subprocess
import sys
import tempfile
import time

REFERENCE_W, REFERENCE_H = 1080.0, 1920.0


class Failure(Exception):
    pass


class Game:
    def __init__(self, binary, width, height, extra):
        self.data = tempfile.mkdtemp(prefix="cakeshop-pointer-")
        self.width, self.height = width, height
        env = dict(os.environ)
        env.setdefault("SDL_AUDIODRIVER", "dummy")
        env["ASAN_OPTIONS"] = "detect_leaks=0"
        args = [binary, "--window", f"{width}x{height}", "--data-dir", self.data, "--seed", "1",
                "--clock", "2026-01-01T12:00:00", "--tz", "UTC", *extra, "--script", "-"]
        self.log = open(os.path.join(self.data, "game.log"), "w")
        self.proc = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=self.log, text=True, env=env)
        self.window = None

    def send(self, line):
        if self.proc.poll() is not None:
            raise Failure(f"the game exited ({self.proc.returncode}) before '{line}'")
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()

    def read_json(self, key):
        while True:
            line = self.proc.stdout.readline()
            if not line:
                raise Failure(f"the game stopped answering while waiting for '{key}'")
            line = line.strip()
            if line.startswith("{"):
                value = json.loads(line)
                if key in value:
                    return value

    def dump(self):
        self.send("dump")
        return self.read_json("frame")

    def frames(self, n):
        # A dump after the frames tells when they have run: the pointer events sent before them have
        # then been read by the game.
        self.send(f"frames {n}")
        return self.dump()

    def locate(self, what):
        self.send(f"locate {what}")
        found = self.read_json("locate")
        if found["x"] is None:
            return None
        return found["x"], found["y"]

    # --- the window and its pointer -------------------------------------------------------------

    def find_window(self):
        # This game's own window (by process id): a loaded machine may run several at once.
        for _ in range(600):
            out = subprocess.run(["xdotool", "search", "--pid", str(self.proc.pid), "--name", "Cake Shop"],
                                 capture_output=True, text=True).stdout.split()
            if out:
                self.window = out[0]
                return
            time.sleep(0.1)
        raise Failure("the game's window never appeared")

    def resize(self, width, height):
        subprocess.run(["xdotool", "windowsize", "--sync", self.window, str(width), str(height)], check=True)
        self.width, self.height = width, height
        self.frames(5)

    def to_window(self, point):
        """Where a reference point is drawn: the canvas scaled to fit the window whole, centred."""
        scale = min(self.width / REFERENCE_W, self.height / REFERENCE_H)
        left = (self.width - REFERENCE_W * scale) / 2
        top = (self.height - REFERENCE_H * scale) / 2
        return round(left + point[0] * scale), round(top + point[1] * scale)

    def xdo(self, *args):
        # A window the X server has just mapped can refuse a pointer move for a moment on a busy
        # machine: the command is tried again before it counts as a failure.
        for _ in range(5):
            if subprocess.run(["xdotool", *args]).returncode == 0:
                return
            time.sleep(0.2)
        raise Failure(f"xdotool {' '.join(args)} failed five times")

    def move(self, point):
        x, y = self.to_window(point)
        self.xdo("mousemove", "--window", self.window, str(x), str(y))

    def press(self, point):
        self.move(point)
        self.frames(2)
        # Down and up a frame apart, as a quick tap: a longer hold picks a cake up instead.
        self.xdo("mousedown", "1")
        self.frames(1)
        self.xdo("mouseup", "1")
        return self.frames(5)

    def drag(self, start, end, steps=12):
        self.move(start)
        self.frames(2)
        self.xdo("mousedown", "1")
        self.frames(12)  # held long enough for a pick-up in either earning mode
        for i in range(1, steps + 1):
            t = i / steps
            self.move((start[0] + (end[0] - start[0]) * t, start[1] + (end[1] - start[1]) * t))
            self.frames(1)
        self.frames(2)
        self.xdo("mouseup", "1")
        return self.frames(8)

    def key_back(self):
        self.xdo("windowfocus", "--sync", self.window)
        self.xdo("key", "--window", self.window, "Escape")
        return self.frames(10)

    def close(self):
        try:
            self.send("quit")
            self.proc.stdin.close()
            self.proc.wait(timeout=60)
        except Exception:
            self.proc.kill()
        self.log.close()


def report_failure(game, failure):
    """Prints the failure with the end of the game's log; the exit code of a failed run."""
    print(f"FAILED at window {game.width}x{game.height}: {failure}", file=sys.stderr)
    game.log.flush()
    with open(os.path.join(game.data, "game.log")) as log:
        sys.stderr.write("".join(log.readlines()[-30:]))
    return 1


def coins(state):
    c = state["currencies"]["COINS"]["lifetime"]
    return c["tier"], c["mantissa"]


def page_state(state, page):
    for entry in state["pages"] or []:
        if entry["page"] == page:
            return entry["state"]
    return None


def wait_for(game, what, test, seconds):
    """Runs frames until test(dump) holds; fails with what it saw after `seconds` of game time."""
    state = game.dump()
    waited = 0.0
    while not test(state):
        if waited >= seconds:
            raise Failure(f"{what}: not seen after {seconds} s; last state: {json.dumps(state)[:1500]}")
        game.send("wait 0.5")
        waited += 0.5
        state = game.dump()
    return state


# Each popup's own close button, and the feature banner's tap-to-continue.
CLOSE_BUTTONS = {
    "WELCOME_BACK": "WELCOME_BACK_EXIT",
    "LEVEL_UP": "LEVEL_UP_EXIT",
    "NEW_TIER": "NEW_TIER_EXIT",
    "UPGRADE_CHANCE": "UPGRADE_CHANCE_POPUP_EXIT",
    "UPGRADE_UNLOCKED": "UPGRADE_UNLOCKED_POPUP_EXIT",
    "PURCHASE_SUCCESSFUL": "PURCHASE_SUCCESSFUL_POPUP_EXIT",
    "UPDATE": "UPDATE_CLOSE",
    "RATE_ME_SCREEN_TITLE": "RATE_ME_PROMPT_NO",
    "ALLOW_NOTIFICATIONS_SCREEN": "ALLOW_NOTIFICATIONS_LATER",
}


def tidy(game, state):
    """Closes what covers the board (a popup, the feature banner) with its button; True if it pressed."""
    name = None
    if state["popup"]["current"] in CLOSE_BUTTONS:
        name = CLOSE_BUTTONS[state["popup"]["current"]]
    elif page_state(state, "BANNER_SCREEN") is not None:
        name = "BANNER_TAP_TO_CONTINUE"
    if name is None:
        return False
    point = game.locate(f"button {name}")
    if point is None:  # still moving in: its buttons answer once it has arrived
        game.send("wait 0.25")
        return True
    game.press(point)
    game.send("wait 0.5")
    return True


def open_a_box(game):
    def box_ready(state):
        return not tidy(game, state) and any(slot["box"] for slot in state["board"])

    state = wait_for(game, "a box on the board", box_ready, 60)
    index = next(i for i, slot in enumerate(state["board"]) if slot["box"])
    point = game.locate(f"slot {index}")
    if point is None:
        raise Failure(f"board slot {index} is not on the screen")
    game.send("wait 1")  # a box opens once it has landed
    game.press(point)
    return wait_for(game, f"slot {index} opening after a press at window point {game.to_window(point)}",
                    lambda s: not s["board"][index]["box"], 3)


def press_in_the_bars(game):
    """A press in the bars beside the canvas reaches nothing, even level with a box."""
    scale = min(game.width / REFERENCE_W, game.height / REFERENCE_H)
    bar = (game.width - REFERENCE_W * scale) / 2
    if bar < 4:
        return
    state = wait_for(game, "a box on the board", lambda s: not tidy(game, s) and any(x["box"] for x in s["board"]), 60)
    index = next(i for i, slot in enumerate(state["board"]) if slot["box"])
    _, y = game.to_window(game.locate(f"slot {index}"))
    for x in (bar / 2, game.width - bar / 2):
        game.xdo("mousemove", "--window", game.window, str(round(x)), str(y))
        game.frames(2)
        game.xdo("mousedown", "1")
        game.frames(3)
        game.xdo("mouseup", "1")
        game.frames(3)
    game.send("wait 1")
    state = game.dump()
    if not state["board"][index]["box"] or state["board"][index]["state"] != "OCCUPIED":
        raise Failure(f"a press in the bars beside the canvas reached slot {index}: {state['board'][index]}")
    print("  presses in the bars reached nothing")


def equal_pair(state):
    seen = {}
    for i, slot in enumerate(state["board"]):
        if slot["state"] == "OCCUPIED" and not slot["box"] and slot["tier"] >= 0:
            if slot["tier"] in seen:
                return seen[slot["tier"]], i
            seen[slot["tier"]] = i
    return None


def merge_a_pair(game):
    state = game.dump()
    for _ in range(12):
        while tidy(game, state):
            state = game.dump()
        if equal_pair(state):
            break
        state = open_a_box(game)
    pair = equal_pair(state)
    if pair is None:
        raise Failure("no two equal cakes on the board to merge")
    merged_before = state["stats"]["MERGED_ITEM"]["session"]
    tier = state["board"][pair[0]]["tier"]
    game.drag(game.locate(f"slot {pair[0]}"), game.locate(f"slot {pair[1]}"))
    state = wait_for(game, f"slots {pair[0]} and {pair[1]} (tier {tier}) merging",
                     lambda s: s["stats"]["MERGED_ITEM"]["session"] == merged_before + 1
                     and s["board"][pair[1]]["tier"] == tier + 1, 3)
    print(f"  merged two tier-{tier} cakes")
    return state


def serve_a_customer(game):
    def servable(state):
        cakes = {slot["tier"]: i for i, slot in enumerate(state["board"])
                 if slot["state"] == "OCCUPIED" and not slot["box"]}
        for customer in state["customers"]:
            if customer["state"] == "SITTING" and customer["requestedTier"] in cakes and customer["seat"] >= 0:
                if state["tables"][customer["seat"]]["state"] == "EMPTY":
                    return cakes[customer["requestedTier"]], customer["seat"], customer["requestedTier"]
        return None

    state = game.dump()
    for _ in range(60):
        if tidy(game, state):
            state = game.dump()
            continue
        if servable(state):
            break
        if any(slot["box"] for slot in state["board"]):
            state = open_a_box(game)
        else:
            game.send("wait 1")
            state = game.dump()
    found = servable(state)
    if found is None:
        raise Failure(f"no seated customer asked for a cake on the board; customers: {state['customers']}, "
                      f"tables: {state['tables']}, board: {state['board']}, queue: {state['queue']}")
    slot, table, tier = found
    before = coins(state)
    target = game.locate(f"table {table}")
    game.drag(game.locate(f"slot {slot}"), target)
    wait_for(game, f"the tier-{tier} cake of slot {slot} served on table {table} (dropped at window point "
             f"{game.to_window(target)})", lambda s: s["tables"][table]["tier"] == tier, 3)
    state = wait_for(game, "the customer paying", lambda s: coins(s) > before, 60)
    print(f"  served a tier-{tier} cake on table {table}: lifetime coins {before} -> {coins(state)}")
    return state


def press_button(game, name, page=None):
    """Presses a button where it is drawn; with a page, waits for that page to have come in first."""
    if page is not None:
        wait_for(game, f"the page {page}", lambda s: page_state(s, page) == "SHOWN", 5)
    point = game.locate(f"button {name}")
    if point is None:
        raise Failure(f"no {name} button on the screen")
    return game.press(point)


def settings_and_back(game):
    # The settings page opens from the profile page, which opens from the player's picture.
    press_button(game, "PROFILE_SCREEN_ENTER")
    press_button(game, "SETTINGS_SCREEN_ENTER", page="PLAYER_PROFILE_SCREEN")
    press_button(game, "SETTINGS_SCREEN_LEAVE", page="SETTINGS_SCREEN")
    wait_for(game, "the settings page closing", lambda s: page_state(s, "SETTINGS_SCREEN") is None, 5)
    # The back key leaves what is still open, one page at a time, down to the title screen.
    state = game.dump()
    for _ in range(3):
        if state["state"] == "TITLE_SCREEN" and page_state(state, "PLAYER_PROFILE_SCREEN") is None:
            break
        game.key_back()
        state = game.frames(30)
    if state["state"] != "TITLE_SCREEN" or page_state(state, "PLAYER_PROFILE_SCREEN") is not None:
        raise Failure(f"the back key did not lead to the title screen: {state['state']}, pages {state['pages']}")
    # Settings again, left with the back key this time.
    press_button(game, "PROFILE_SCREEN_ENTER")
    press_button(game, "SETTINGS_SCREEN_ENTER", page="PLAYER_PROFILE_SCREEN")
    wait_for(game, "the settings page", lambda s: page_state(s, "SETTINGS_SCREEN") == "SHOWN", 5)
    game.key_back()
    wait_for(game, "the back key closing settings", lambda s: page_state(s, "SETTINGS_SCREEN") is None, 5)
    for _ in range(3):
        state = game.frames(30)
        if state["state"] == "TITLE_SCREEN" and page_state(state, "PLAYER_PROFILE_SCREEN") is None:
            break
        game.key_back()
    print("  settings opened from the profile page, closed with its button and with the back key")


def unlock_the_hud(game):
    """Big merges, by pointer, until the shop, missions and the wheel show on the HUD; the two big cakes
    of each merge are put on the board by the script's fixture, the rest is pointer work."""
    for _ in range(30):
        state = game.dump()
        buttons = state["hud"]["buttons"]
        if buttons["shop"] and buttons["missions"] and buttons["spinner"]:
            print("  levelled up by pointer until the shop, missions and the wheel unlocked")
            return
        if tidy(game, state):
            game.send("wait 1")
            continue
        free = [i for i, slot in enumerate(state["board"]) if slot["state"] == "EMPTY"]
        if len(free) < 2:
            # Room is made as a player makes it: boxes opened, equal cakes merged.
            boxed = [i for i, slot in enumerate(state["board"]) if slot["box"]]
            pair = equal_pair(state)
            if pair:
                game.drag(game.locate(f"slot {pair[0]}"), game.locate(f"slot {pair[1]}"))
                game.send("wait 1")
            elif boxed:
                game.send("wait 1")
                game.press(game.locate(f"slot {boxed[0]}"))
                game.send("wait 1")
            else:
                raise Failure(f"no room on the board for a big merge: {state['board']}")
            continue
        game.send(f"place-cake {free[0]} 20")
        game.send(f"place-cake {free[1]} 20")
        game.frames(10)
        game.drag(game.locate(f"slot {free[0]}"), game.locate(f"slot {free[1]}"))
        # Every popup and banner the level brings, closed with its button; then the badges land.
        wait_for(game, "the level-up popups closing", lambda s: not tidy(game, s)
                 and s["popup"]["current"] == "NOT_SHOWN" and page_state(s, "BANNER_SCREEN") is None, 20)
        game.send("wait 4")
    raise Failure(f"the HUD buttons never unlocked: {game.dump()['hud']['buttons']}")


def missions_and_back(game):
    """The missions page opens from its HUD button, switches tabs by pointer and closes again."""
    press_button(game, "MISSION_SCREEN_ENTER")
    press_button(game, "MISSION_TAB_STANDARD", page="MISSION_SCREEN")
    state = game.frames(5)
    if state["missions"]["page"]["tab"] != "Standard":
        raise Failure(f"the Standard tab did not open: {state['missions']['page']}")
    press_button(game, "MISSION_TAB_DAILY")
    state = game.frames(5)
    if state["missions"]["page"]["tab"] != "Daily":
        raise Failure(f"the Daily tab did not open: {state['missions']['page']}")
    press_button(game, "MISSION_SCREEN_LEAVE")
    wait_for(game, "the missions page closing", lambda s: page_state(s, "MISSION_SCREEN") is None, 5)
    print("  the missions page opened, switched tabs and closed by pointer")


def shop_and_bonus_and_back(game, every):
    """The shop and x2 bonus buttons open their pages, whose close buttons bring the title back."""
    pressed = []
    for name in ("STORE_ENTER", "BONUS_INCOME_ENTER"):
        point = game.locate(f"button {name}")
        if point is None:
            continue
        game.press(point)
        screen, page, close = PAGE_OF_BUTTON[name]
        wait_for(game, f"{name} opening {screen}", lambda s: page_state(s, page) == "SHOWN", 10)
        game.press(game.locate(f"button {close}"))
        wait_for(game, f"{close} closing {screen}", lambda s: s["state"] == "TITLE_SCREEN"
                 and page_state(s, page) is None, 10)
        pressed.append(name)
    if every and len(pressed) != 2:
        raise Failure(f"only {pressed} of the shop and bonus buttons showed")
    print(f"  pressed {', '.join(pressed) or 'no button'}: each page came and went")


# The game state each of these HUD buttons enters, its page and its close button.
PAGE_OF_BUTTON = {
    "STORE_ENTER": ("STORE_SCREEN", "STORE_SCREEN", "STORE_LEAVE"),
    "BONUS_INCOME_ENTER": ("BONUS_INCOME", "BONUS_INCOME_SCREEN", "BONUS_INCOME_EXIT"),
}


def wheel_and_back(game):
    # The HUD's wheel button opens the prize wheel; its close button leads back to the title.
    if game.locate("button SPINNER_ENTER") is None:
        return
    press_button(game, "SPINNER_ENTER")
    wait_for(game, "the prize wheel", lambda s: page_state(s, "SPINNER_SCREEN") == "SHOWN", 5)
    press_button(game, "SPINNER_LEAVE", page="SPINNER_SCREEN")
    wait_for(game, "the wheel closing", lambda s: page_state(s, "SPINNER_SCREEN") is None
             and s["state"] == "TITLE_SCREEN", 5)
    print("  opened and closed the prize wheel with its buttons")


def main():
    argv = sys.argv[1:]
    extra = []
    if "--" in argv:
        extra = argv[argv.index("--") + 1:]
        argv = argv[:argv.index("--")]
    binary, size = argv[0], argv[1]
    resize = argv[argv.index("--resize") + 1] if "--resize" in argv else None
    unlock = "--unlock" in argv
    width, height = (int(v) for v in size.split("x"))
    game = Game(binary, width, height, extra)
    try:
        game.find_window()
        wait_for(game, "the title screen", lambda s: s["state"] == "TITLE_SCREEN"
                 and page_state(s, "TITLE_SCREEN") == "SHOWN" and s["board"] is not None, 20)
        print(f"window {size}:")
        press_in_the_bars(game)
        open_a_box(game)
        print("  opened a box")
        merge_a_pair(game)
        if resize:
            w, h = (int(v) for v in resize.split("x"))
            game.resize(w, h)
            print(f"  resized to {resize}")
        serve_a_customer(game)
        settings_and_back(game)
        if unlock:
            unlock_the_hud(game)
        if unlock:
            missions_and_back(game)
        shop_and_bonus_and_back(game, unlock)
        wheel_and_back(game)
        merge_a_pair(game)
        print(f"window {game.width}x{game.height}: every press landed")
        return 0
    except Failure as failure:
        return report_failure(game, failure)
    finally:
        game.close()


if __name__ == "__main__":
    sys.exit(main())
