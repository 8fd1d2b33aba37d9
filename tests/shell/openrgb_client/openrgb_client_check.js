// A client of the program's OpenRGB SDK server, on the openrgb-sdk package from npm.
// Each run lists the controllers, then
//   node openrgb_client_check.js MODULE_FOLDER PORT direct RED GREEN BLUE
//       sets every LED of the keyboard to the colour in Direct mode, or
//   node openrgb_client_check.js MODULE_FOLDER PORT choose-mode NAME SPEED RED GREEN BLUE
//       chooses the mode with the speed and the colour.
// Prints one line of JSON with what it saw; exits 1 on any failure.
'use strict';

const path = require('path');
const [moduleFolder, portText, step, ...rest] = process.argv.slice(2);
const { Client } = require(path.join(moduleFolder, 'node_modules', 'openrgb-sdk'));

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The keyboard is described once the program has synchronised it.
async function keyboardCount(client) {
  for (let attempt = 0; attempt < 75; ++attempt) {
    const count = await client.getControllerCount();
    if (count > 0) return count;
    await sleep(200);
  }
  return 0;
}

async function main() {
  const client = new Client('norvane-test', Number(portText), '127.0.0.1');
  await client.connect(3000);
  const seen = { protocol: await client.getProtocolVersion(), count: await keyboardCount(client) };
  if (seen.count !== 1) throw new Error(`expected one controller, got ${seen.count}`);
  const device = await client.getControllerData(0);
  Object.assign(seen, {
    type: device.type,
    name: device.name,
    leds: device.leds.length,
    colours: device.colors.length,
    firstLed: device.leds[0].name,
    modes: device.modes.map((mode) => mode.name),
    zones: device.zones.map((zone) => ({
      type: zone.type,
      ledsCount: zone.ledsCount,
      height: zone.matrix ? zone.matrix.height : 0,
      width: zone.matrix ? zone.matrix.width : 0,
      cells: zone.matrix ? zone.matrix.keys.flat().filter((cell) => cell !== undefined).length : 0,
    })),
  });

  if (step === 'direct') {
    const [red, green, blue] = rest.map(Number);
    await client.updateMode(0, { name: 'Direct', brightness: 4 });
    const colours = Array.from({ length: device.leds.length }, () => ({ red, green, blue }));
    // An effect engine sends frames on and on; a few of them are enough here.
    for (let frame = 0; frame < 10; ++frame) {
      client.updateLeds(0, colours);
      await sleep(30);
    }
    seen.activeMode = (await client.getControllerData(0)).activeMode;
  } else if (step === 'choose-mode') {
    const [name, speed, red, green, blue] = rest;
    // The colour of the mode's own (colour mode 2), not random ones.
    const colors = [{ red: Number(red), green: Number(green), blue: Number(blue) }];
    await client.updateMode(0, { name, speed: Number(speed), colorMode: 2, colors });
    await sleep(300);
    const after = await client.getControllerData(0);
    seen.activeMode = after.modes[after.activeMode].name;
  } else {
    throw new Error(`unknown step ${step}`);
  }
  client.disconnect();
  console.log(JSON.stringify(seen));
}

main().then(
  () => process.exit(0),
  (error) => {
    console.error(String(error && error.stack ? error.stack : error));
    process.exit(1);
  }
);
